// Client credentials for SChannel: the newer structure first (TLS 1.3 where the system has
// it), the older one when the system refuses the newer, each with the protocols SSL_LV allows.
#include "platform/win32/pop3_tls_schannel.h"

#include <gtest/gtest.h>

#include <schannel.h>

#include <cstdio>
#include <vector>

namespace pelimo::platform::win32 {
namespace {

// What one call of the acquire function was given.
struct Asked {
  DWORD version = 0;
  DWORD enabled = 0;   // SCHANNEL_CRED
  DWORD disabled = 0;  // SCH_CREDENTIALS
  DWORD flags = 0;
};

Asked Read(void* authData) {
  Asked a;
  a.version = *static_cast<DWORD*>(authData);
  if (a.version == SCH_CREDENTIALS_VERSION) {
    const auto* c = static_cast<SCH_CREDENTIALS*>(authData);
    a.flags = c->dwFlags;
    if (c->cTlsParameters == 1) a.disabled = c->pTlsParameters->grbitDisabledProtocols;
  } else {
    const auto* c = static_cast<SCHANNEL_CRED*>(authData);
    a.flags = c->dwFlags;
    a.enabled = c->grbitEnabledProtocols;
  }
  return a;
}

TEST(SchannelCredentials, NewerStructureFirstThenTheOlderWhenRefused) {
  const DWORD old = SP_PROT_SSL2_CLIENT | SP_PROT_SSL3_CLIENT;
  const DWORD tls10and11 = SP_PROT_TLS1_0_CLIENT | SP_PROT_TLS1_1_CLIENT;
  const struct {
    int sslLv;
    SECURITY_STATUS newer;  // what the "system" answers to the newer structure
    CredentialsKind kind;
    std::vector<DWORD> versions;
    DWORD disabled;
    DWORD enabledOnFallback;
  } cases[] = {
      {1, SEC_E_OK, CredentialsKind::kSchCredentials, {SCH_CREDENTIALS_VERSION},
       old | tls10and11, 0},
      {0, SEC_E_OK, CredentialsKind::kSchCredentials, {SCH_CREDENTIALS_VERSION}, old, 0},
      {1, SEC_E_UNKNOWN_CREDENTIALS, CredentialsKind::kSchannelCred,
       {SCH_CREDENTIALS_VERSION, SCHANNEL_CRED_VERSION}, old | tls10and11,
       SP_PROT_TLS1_2_CLIENT},
      {0, SEC_E_INVALID_TOKEN, CredentialsKind::kSchannelCred,
       {SCH_CREDENTIALS_VERSION, SCHANNEL_CRED_VERSION}, old,
       SP_PROT_TLS1_0_CLIENT | SP_PROT_TLS1_1_CLIENT | SP_PROT_TLS1_2_CLIENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("SSL_LV " + std::to_string(c.sslLv));
    std::vector<Asked> asked;
    CredHandle handle{};
    const AcquiredCredentials got = AcquireClientCredentials(
        c.sslLv,
        [&](void* authData, CredHandle*) {
          asked.push_back(Read(authData));
          return asked.back().version == SCH_CREDENTIALS_VERSION ? c.newer : SEC_E_OK;
        },
        &handle);
    EXPECT_EQ(got.status, SEC_E_OK);
    EXPECT_EQ(got.kind, c.kind);
    ASSERT_EQ(asked.size(), c.versions.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
      EXPECT_EQ(asked[i].version, c.versions[i]);
      // Certificates are always checked by our own code, never by a default credential.
      EXPECT_TRUE(asked[i].flags & SCH_CRED_MANUAL_CRED_VALIDATION);
      EXPECT_TRUE(asked[i].flags & SCH_CRED_NO_DEFAULT_CREDS);
    }
    EXPECT_EQ(asked[0].disabled, c.disabled);
    EXPECT_EQ(asked[0].disabled & SP_PROT_TLS1_3_CLIENT, 0u) << "TLS 1.3 stays allowed";
    if (asked.size() > 1) {
      EXPECT_EQ(asked[1].enabled, c.enabledOnFallback);
    }
  }
}

// The real system answers one way or the other; either way there are credentials to use.
TEST(SchannelCredentials, TheSystemGivesCredentialsByOneStructureOrTheOther) {
  for (const int sslLv : {0, 1}) {
    CredHandle handle{};
    const AcquiredCredentials got = AcquireClientCredentials(sslLv, SystemAcquire(), &handle);
    ASSERT_EQ(got.status, SEC_E_OK) << "SSL_LV " << sslLv;
    std::printf("SSL_LV %d: %s\n", sslLv,
                got.kind == CredentialsKind::kSchCredentials ? "SCH_CREDENTIALS (TLS 1.3 possible)"
                                                             : "SCHANNEL_CRED (fallback)");
    FreeCredentialsHandle(&handle);
  }
}

}  // namespace
}  // namespace pelimo::platform::win32
