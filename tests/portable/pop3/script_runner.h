// Runs a small list of client operations against a scripted server and renders what each
// returned as text, so that a test case is data: server script in, client transcript (the
// script's "C:" lines) and results out.
//
// Operations, separated by ";":
//   connect | login USER PASS | capa | stat | list | uidl | top N L | retr N | dele N | quit | abort
//   batch L N1,N2,...[ stop=K][ quit]   TopBatch; the callback asks to stop after K messages;
//                quit: QUIT may go out with the last TOP commands
//   assume pipelining | assume nothing   AssumeCapabilities, as an earlier session was told
//   ahead CMD,CMD,...   SendAhead of those command lines ("<LF>" stands for a line holding a
//                line break)
// Each renders as "<op>: ok[ <value>]" or "<op>: <error kind>: <reason>", one per line; batch
// adds one "  #N ..." line per message handed over. Texts are shown with \r and \n escaped.
#pragma once

#include <string>
#include <string_view>

#include "check/pop3/client.h"
#include "check/pop3/scripted_transport.h"

namespace pelimo::pop3::testing {

std::string Escape(std::string_view text);

// The account used by every case, and its usual opening.
ConnectOptions TestAccount();
inline constexpr std::string_view kGreetAndLogin =
    "S: +OK ready\n"
    "C: USER alice\n"
    "S: +OK\n"
    "C: PASS secret\n"
    "S: +OK Logged in.\n";

std::string RunOps(Client& client, std::string_view ops);

}  // namespace pelimo::pop3::testing
