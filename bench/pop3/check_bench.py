#!/usr/bin/env python3
"""Listing every header of a mailbox: pelimocheck against its peers, in the same run.

A loopback Dovecot (tests/fixtures/dovecot/dovecot-fixture.py) holds N realistic messages
(Japanese headers in ISO-2022-JP, UTF-8 and Shift_JIS encoded words, Received chains, DKIM
signatures, mailing-list headers, bodies and attachments of varied sizes). For every N, plain
and TLS, without and with 10 ms of round-trip time (delay_proxy.py: 5 ms each way), three
programs list all headers with the same TOP commands ("TOP n 1" plain, "TOP n 0" over TLS,
as the account sessions send them):

  pelimocheck   one timer check cycle of one account; its session time is taken from its
                summary line, apart from the fixed 500 ms pauses of the cycle
  pipelined     a raw reader that pipelines the TOP commands and only counts bytes (the
                practical limit; pop3_peers.py)
  sequential    a poplib client, one TOP after the other (pop3_peers.py)

It prints the times, the ratios and the peak memory (maximum resident set) of each process.

Then the steady check, at 10 ms RTT, plain and TLS: "pelimocheck --cycles 2" with one new
message delivered between its two checks (by the delay proxy, just before the second check
connects), against today's full fetch of the same mailbox (a single check, which remembers
nothing) in the same run: bytes received from the server, session times, peak memory.

    check_bench.py --pelimocheck PATH --launcher bench_peak_memory --work DIR
                   [--sizes 1000,10000] [--repeat 3]
"""

import argparse
import base64
import json
import os
import quopri
import random
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FIXTURE = os.path.join(ROOT, "tests", "fixtures", "dovecot", "dovecot-fixture.py")
PEERS = os.path.join(HERE, "pop3_peers.py")
PROXY = os.path.join(HERE, "delay_proxy.py")
USER, PASSWORD = "bench", "bench-pass"
RTTS_MS = (0, 10)

# Targets with PIPELINING, 10,000 messages, 10 ms RTT.
TARGET_VS_PIPELINED = 1.5
TARGET_VS_SEQUENTIAL = 100.0
TARGET_PEAK_MIB = 32.0
TARGET_STEADY_BYTES = 20.0   # at least this many times fewer bytes than the full fetch
TARGET_STEADY_TIME = 10.0    # at least this many times less session time
TARGET_FIRST_VS_FULL = 1.05  # the first check of --cycles no slower than the full fetch

# ---------------------------------------------------------------------------------------------
# A realistic Japanese mailbox

SURNAMES = ["山田", "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "中村", "小林", "加藤",
            "吉田", "山本", "松本", "井上", "木村", "斎藤", "清水", "山口", "森", "池田"]
GIVEN = ["太郎", "花子", "一郎", "美咲", "健太", "さくら", "大輔", "由美", "翔", "愛",
         "拓也", "陽子", "誠", "真由美", "直樹", "恵", "亮", "千尋", "聡", "彩"]
COMPANIES = ["株式会社ぺりも", "ぺりも商事株式会社", "有限会社サンプル", "テスト工業株式会社",
             "株式会社ＡＢＣトレーディング", "日本ペンギン協会", "ぺりもネットショップ"]
TOPICS = ["会議の議事録について", "見積書送付の件", "打ち合わせ日程のご相談", "新商品のお知らせ",
          "請求書（2024年1月分）のご送付", "セミナー開催のお知らせ", "システムメンテナンスのお知らせ",
          "配送状況のご連絡", "ご注文ありがとうございます", "パスワード変更のお願い",
          "来週の出張について", "資料を添付します", "年末年始の営業日のご案内", "アンケートご協力のお願い",
          "【重要】ご利用規約改定のお知らせ", "Re: 先日の件", "Fw: 展示会のご案内", "ﾒﾙﾏｶﾞ 第128号",
          "①②③ 丸数字のテスト", "㈱ぺりも 定例報告"]
TAGS = ["", "", "", "【ご案内】", "【至急】", "[ml:%d] ", "Re: ", "Re: Re: "]
BODY_LINES = ["いつもお世話になっております。", "ご確認のほど、よろしくお願いいたします。",
              "添付の資料をご覧ください。", "本メールは送信専用アドレスから送信しています。",
              "詳細につきましては、下記のページをご参照ください。", "以上、取り急ぎご連絡まで。",
              "ご不明な点がございましたら、お気軽にお問い合わせください。",
              "https://www.example.co.jp/news/2024/01/index.html"]


def encoded_words(text, rng):
    """The text as RFC 2047 words of at most 12 characters each, the way mailers fold."""
    charset, kind = rng.choices([("ISO-2022-JP", "B"), ("UTF-8", "B"), ("UTF-8", "Q"),
                                 ("Shift_JIS", "B")], weights=[60, 25, 10, 5])[0]
    words = []
    for start in range(0, len(text), 12):
        # Shift_JIS labelled mail is written by Windows programs, in code page 932.
        codec = "cp932" if charset == "Shift_JIS" else charset.lower()
        data = text[start:start + 12].encode(codec, "replace")
        if kind == "B":
            words.append("=?%s?B?%s?=" % (charset, base64.b64encode(data).decode("ascii")))
        else:
            q = quopri.encodestring(data, header=True).decode("ascii").replace("=\n", "")
            words.append("=?%s?Q?%s?=" % (charset, q))
    return "\n ".join(words)


def random_base64(rng, size, width=76):
    data = base64.b64encode(rng.randbytes(size)).decode("ascii")
    return "\n".join(data[i:i + width] for i in range(0, len(data), width))


def body_size(rng):
    # Mostly short mail, some long newsletters; attachments come on top.
    return int(min(300_000, max(200, rng.lognormvariate(8.0, 1.2))))


def make_message(i, rng):
    name = rng.choice(SURNAMES) + rng.choice(GIVEN)
    if rng.random() < 0.3:
        name = rng.choice(COMPANIES) + "　" + name
    domain = rng.choice(["example.co.jp", "example.ne.jp", "mail.example.jp", "pelimo.test"])
    sender = "user%d@%s" % (rng.randrange(1000), domain)
    tag = rng.choice(TAGS)
    if "%d" in tag:
        tag = tag % (i % 1000)
    subject = tag + rng.choice(TOPICS)
    if rng.random() < 0.15:
        subject += "　" + rng.choice(TOPICS) + "（続報）"
    html = rng.random() < 0.25
    attachment = rng.random() < 0.08
    day = 1 + i % 28
    date = "Mon, %d Jan 2024 %02d:%02d:%02d +0900" % (day, i % 24, i % 60, (i * 7) % 60)

    h = []
    h.append("Return-Path: <%s>" % sender)
    for hop in range(rng.randint(2, 6)):
        h.append("Received: from mail%d.%s (mail%d.%s [192.0.2.%d])\n\tby mx%d.pelimo.test "
                 "(Postfix) with ESMTPS id %08X%d\n\tfor <bench@pelimo.test>; %s (JST)"
                 % (hop, domain, hop, domain, rng.randrange(1, 255), hop,
                    rng.getrandbits(32), i, date))
    if rng.random() < 0.5:
        h.append("DKIM-Signature: v=1; a=rsa-sha256; c=relaxed/relaxed; d=%s; s=selector1;\n"
                 "\th=from:to:subject:date:message-id:mime-version:content-type;\n"
                 "\tbh=%s;\n\tb=%s" % (domain, base64.b64encode(rng.randbytes(32)).decode(),
                                       random_base64(rng, 256, 70).replace("\n", "\n\t ")))
    h.append("Authentication-Results: mx.pelimo.test; spf=pass smtp.mailfrom=%s; dkim=pass" % domain)
    h.append("From: %s <%s>" % (encoded_words(name, rng), sender))
    to = "bench@pelimo.test"
    if rng.random() < 0.2:
        to += ", member%d@pelimo.test" % rng.randrange(100)
    h.append("To: " + to)
    if rng.random() < 0.15:
        h.append("Cc: boss%d@pelimo.test" % rng.randrange(10))
    if tag.startswith("[ml:"):
        h.append("Reply-To: ml@lists.pelimo.test")
        h.append("List-Id: <ml.lists.pelimo.test>")
        h.append("List-Unsubscribe: <mailto:ml-unsubscribe@lists.pelimo.test>")
    h.append("Subject: " + encoded_words(subject, rng))
    h.append("Date: " + date)
    h.append("Message-ID: <%d.%08x@%s>" % (i, rng.getrandbits(32), domain))
    h.append("MIME-Version: 1.0")
    h.append("X-Mailer: %s" % rng.choice(["Becky! ver. 2.81.04", "Microsoft Outlook 16.0",
                                          "Thunderbird 115.6", "Pelimo Bench Mailer 1.0"]))
    if rng.random() < 0.05:
        h.append("Status: RO")

    lines = []
    size = body_size(rng)
    written = 0
    while written < size:
        lines.append(rng.choice(BODY_LINES))
        written += len(lines[-1].encode("utf-8"))
    if html:
        text = "<html><body>\n" + "\n".join("<p>%s</p>" % l for l in lines) + "\n</body></html>\n"
        part_type, part_body = "text/html; charset=UTF-8", text.encode("utf-8")
        encoding = "8bit"
    else:
        part_type = "text/plain; charset=ISO-2022-JP"
        part_body = ("\n".join(lines) + "\n").encode("iso-2022-jp")
        encoding = "7bit"
    if attachment:
        boundary = "----=_Part_%d_%08x" % (i, rng.getrandbits(32))
        h.append('Content-Type: multipart/mixed;\n\tboundary="%s"' % boundary)
        attached = random_base64(rng, rng.randint(10_000, 200_000))
        body = ("--%s\nContent-Type: %s\nContent-Transfer-Encoding: %s\n\n" % (
            boundary, part_type, encoding)).encode("ascii") + part_body
        body += ("\n--%s\nContent-Type: application/pdf; name=\"shiryou%d.pdf\"\n"
                 "Content-Transfer-Encoding: base64\nContent-Disposition: attachment\n\n%s\n--%s--\n"
                 % (boundary, i, attached, boundary)).encode("ascii")
    else:
        h.append("Content-Type: " + part_type)
        h.append("Content-Transfer-Encoding: " + encoding)
        body = part_body
    return ("\n".join(h) + "\n\n").encode("ascii") + body


def fill_mailbox(work, dovecot, count):
    folder = os.path.join(work, "mail-%d" % count)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    rng = random.Random(20240101 + count)
    total = 0
    for i in range(1, count + 1):
        data = make_message(i, rng)
        total += len(data)
        with open(os.path.join(folder, "%06d.eml" % i), "wb") as f:
            f.write(data)
    fixture("load", "--dir", dovecot, "--user", USER, "--messages", folder)
    shutil.rmtree(folder)
    return total


# ---------------------------------------------------------------------------------------------
# Processes

def fixture(*args):
    result = subprocess.run([sys.executable, FIXTURE] + list(args), stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        sys.exit("check_bench: the Dovecot fixture failed:\n" + result.stdout)


def measured(launcher, command):
    """Runs a program through the peak-memory launcher; its exit status, output, and peak
    resident memory in MiB."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err, \
            tempfile.NamedTemporaryFile(mode="r") as peak:
        status = subprocess.run([launcher, peak.name] + command, stdout=out,
                                stderr=err).returncode
        out.seek(0)
        err.seek(0)
        kib = peak.read().strip()
        return (status, out.read().decode("utf-8", "replace"),
                err.read().decode("utf-8", "replace"), int(kib or 0) / 1024.0)


class DelayProxy:
    def __init__(self, target_port, rtt_ms, rename_before=None):
        command = [sys.executable, PROXY, "--target", "127.0.0.1:%d" % target_port,
                   "--delay-ms", str(rtt_ms / 2.0)]
        if rename_before:
            command += ["--rename-before"] + [str(x) for x in rename_before]
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        self.received = {}
        line = self.process.stdout.readline().split()
        if len(line) != 2 or line[0] != "ready":
            self.stop()
            sys.exit("check_bench: the delay proxy did not start")
        self.port = int(line[1])

    def bytes_received(self, connection):
        """Bytes the server sent on connection N (1-based), once that connection has ended."""
        while connection not in self.received:
            line = self.process.stdout.readline().split()
            if not line:
                sys.exit("check_bench: the delay proxy ended before connection %d" % connection)
            if len(line) == 4 and line[0] == "connection":
                self.received[int(line[1])] = int(line[3])
        return self.received[connection]

    def stop(self):
        self.process.terminate()
        self.process.wait()


def write_data_folder(folder, port, tls):
    """Pelm.ini for one account; the password as plain text, which the program accepts in a
    file that already carries the current Version."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    lines = ["[UserData]", "Version=178", "Left=100", "ID=ベンチ", "Host=127.0.0.1",
             "UserID=" + USER, "PassWord=" + PASSWORD, "MailPort=%d" % port, "TimeOut=60",
             "SSL1=%d" % (1 if tls else 0)]
    with open(os.path.join(folder, "Pelm.ini"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp932"))


def run_pelimocheck(args, data, ca_file, cycles=1):
    """One dict per check: session and pause seconds, listed messages; peak MiB of the process
    in each."""
    command = [args.pelimocheck, "--data", data, "--ca-file", ca_file]
    if cycles > 1:
        command += ["--cycles", str(cycles)]
    status, out, err, mib = measured(args.launcher, command)
    summaries = [line for line in out.splitlines() if line.startswith("summary: ")]
    checks = []
    for summary in summaries:
        fields = dict(f.split("=", 1) for f in summary.split()[1:] if "=" in f)
        if status != 0 or fields.get("failed") != "-":
            sys.exit("check_bench: pelimocheck failed (%d):\n%s\n%s" % (status, summary, err))
        checks.append({"seconds": float(fields["session"].rstrip("s")),
                       "pauses": float(fields["pauses"].rstrip("s")),
                       "listed": int(fields["listed"]), "mib": mib})
    if len(checks) != cycles:
        sys.exit("check_bench: pelimocheck printed %d checks, not %d:\n%s" % (
            len(checks), cycles, err))
    return checks[0] if cycles == 1 else checks


def run_peer(args, kind, port, tls, ca_file, lines):
    command = [sys.executable, PEERS, kind, "--port", str(port), "--user", USER,
               "--password", PASSWORD, "--lines", str(lines)]
    if tls:
        command += ["--tls", "--ca-file", ca_file]
    status, out, err, mib = measured(args.launcher, command)
    if status != 0:
        sys.exit("check_bench: the %s peer failed:\n%s" % (kind, err))
    result = json.loads(out)
    result["mib"] = mib
    return result


# ---------------------------------------------------------------------------------------------

def median(runs, key):
    return statistics.median(r[key] for r in runs)


def measure(args, ports, ca_file, count, work):
    rows = []
    for tls in (False, True):
        server_port = ports["pop3s"] if tls else ports["pop3"]
        lines = 0 if tls else 1
        for rtt in RTTS_MS:
            proxy = DelayProxy(server_port, rtt) if rtt else None
            port = proxy.port if proxy else server_port
            data = os.path.join(work, "data")
            write_data_folder(data, port, tls)
            runs = {"pelimocheck": [], "pipelined": [], "sequential": []}
            try:
                # The sequential client pays one round trip per message; once is enough
                # when that takes minutes.
                sequential_repeats = 1 if rtt and count >= 5000 else args.repeat
                for i in range(args.repeat):
                    runs["pelimocheck"].append(run_pelimocheck(args, data, ca_file))
                    runs["pipelined"].append(
                        run_peer(args, "pipelined", port, tls, ca_file, lines))
                    if i < sequential_repeats:
                        runs["sequential"].append(
                            run_peer(args, "sequential", port, tls, ca_file, lines))
            finally:
                if proxy:
                    proxy.stop()
            listed = runs["pelimocheck"][0]["listed"]
            if listed != count or any(r["messages"] != count for r in runs["pipelined"]):
                sys.exit("check_bench: not every message was listed (%d of %d)" % (listed, count))
            rows.append({
                "transport": "TLS" if tls else "plain", "rtt": rtt,
                "pelimo": median(runs["pelimocheck"], "seconds"),
                "pauses": median(runs["pelimocheck"], "pauses"),
                "pipelined": median(runs["pipelined"], "seconds"),
                "sequential": median(runs["sequential"], "seconds"),
                "bytes": runs["pipelined"][0]["bytes"],
                "mib": {k: max(r["mib"] for r in v) for k, v in runs.items()},
            })
            print_row(rows[-1], flush=True)
    return rows


def print_header(count, stored):
    print()
    print("%s messages (%.1f MB stored)" % (format(count, ","), stored / 1e6))
    print("%-6s %4s  %11s %11s %11s  %9s %9s  %s" % (
        "", "RTT", "pelimocheck", "pipelined", "sequential", "pelimo/", "sequent./",
        "peak MiB: pelimocheck / pipelined / sequential"))
    print("%-6s %4s  %11s %11s %11s  %9s %9s" % ("", "", "session", "", "", "pipelined", "pelimo"))


def print_row(r, flush=False):
    print("%-6s %2d ms %10.3fs %10.3fs %10.3fs  %8.2fx %8.1fx  %.1f / %.1f / %.1f" % (
        r["transport"], r["rtt"], r["pelimo"], r["pipelined"], r["sequential"],
        r["pelimo"] / r["pipelined"], r["sequential"] / r["pelimo"],
        r["mib"]["pelimocheck"], r["mib"]["pipelined"], r["mib"]["sequential"]), flush=flush)


def print_targets(count, rows):
    print()
    print("Targets, %s messages, 10 ms RTT (pelimocheck's session; its cycle adds %.1f s of "
          "fixed pauses):" % (format(count, ","), rows[0]["pauses"]))
    for r in rows:
        if r["rtt"] != 10:
            continue
        vs_pipelined = r["pelimo"] / r["pipelined"]
        vs_sequential = r["sequential"] / r["pelimo"]
        peak = r["mib"]["pelimocheck"]
        print("  %-5s within %.1fx of pipelined: %.2fx %s; %.0fx faster than sequential: %.1fx %s; "
              "peak under %.0f MiB: %.1f %s" % (
                  r["transport"], TARGET_VS_PIPELINED, vs_pipelined,
                  "ok" if vs_pipelined <= TARGET_VS_PIPELINED else "MISSED",
                  TARGET_VS_SEQUENTIAL, vs_sequential,
                  "ok" if vs_sequential >= TARGET_VS_SEQUENTIAL else "MISSED",
                  TARGET_PEAK_MIB, peak, "ok" if peak < TARGET_PEAK_MIB else "MISSED"))


def new_message_in_tmp(dovecot, index):
    """A new message, written into the maildir's tmp/ and owned like the maildir; returns the
    paths it is to be renamed from and to (new/), which is how a delivery looks to Dovecot."""
    maildir = os.path.join(dovecot, "mail", USER, "Maildir")
    owner = os.stat(maildir)
    data = make_message(index, random.Random(index)).replace(b"\r\n", b"\n")
    name = "%010d.M%06dP1.pelimo,S=%d,W=%d" % (1800000000 + index, index, len(data),
                                                len(data) + data.count(b"\n"))
    source = os.path.join(maildir, "tmp", name)
    with open(source, "wb") as f:
        f.write(data)
    os.chown(source, owner.st_uid, owner.st_gid)
    return source, os.path.join(maildir, "new", name)


def measure_steady(args, ports, ca_file, count, work, dovecot):
    rows = []
    delivered = 0
    for tls in (False, True):
        server_port = ports["pop3s"] if tls else ports["pop3"]
        data = os.path.join(work, "data")
        runs = []
        # Each repeat delivers one more message before its steady check; the full fetch that
        # follows it lists the same mailbox, that message included.
        for _ in range(args.repeat):
            delivered += 1
            source, target = new_message_in_tmp(dovecot, count + delivered)
            proxy = DelayProxy(server_port, 10, rename_before=(2, source, target))
            try:
                write_data_folder(data, proxy.port, tls)
                first, steady = run_pelimocheck(args, data, ca_file, cycles=2)
                first_bytes, steady_bytes = proxy.bytes_received(1), proxy.bytes_received(2)
            finally:
                proxy.stop()
            proxy = DelayProxy(server_port, 10)
            try:
                write_data_folder(data, proxy.port, tls)
                full = run_pelimocheck(args, data, ca_file)
                full_bytes = proxy.bytes_received(1)
            finally:
                proxy.stop()
            if steady["listed"] != full["listed"]:
                sys.exit("check_bench: the steady check listed %d, the full fetch %d" % (
                    steady["listed"], full["listed"]))
            runs.append({"first": first["seconds"], "steady": steady["seconds"],
                         "full": full["seconds"], "first_bytes": first_bytes,
                         "steady_bytes": steady_bytes, "full_bytes": full_bytes,
                         "mib": first["mib"], "full_mib": full["mib"]})
        row = {"transport": "TLS" if tls else "plain",
               "mib": max(r["mib"] for r in runs), "full_mib": max(r["full_mib"] for r in runs)}
        for key in ("first", "steady", "full", "first_bytes", "steady_bytes", "full_bytes"):
            row[key] = median(runs, key)
        row["runs"] = runs
        rows.append(row)
    print()
    print("Steady check, %s messages + 1 new, 10 ms RTT: pelimocheck --cycles 2 against a "
          "single check (today's full fetch) of the same mailbox; medians of %d runs, peaks "
          "the highest" % (format(count, ","), args.repeat))
    for r in rows:
        print("  %-5s runs (first / full / steady s): %s" % (r["transport"], ", ".join(
            "%.3f / %.3f / %.3f" % (x["first"], x["full"], x["steady"]) for x in r["runs"])))
    print("%-6s %9s %9s %9s  %12s %12s  %8s %8s %8s  %s" % (
        "", "first", "full", "steady", "full bytes", "steady bytes", "bytes/", "time/",
        "first/", "peak MiB: --cycles 2 / full fetch"))
    for r in rows:
        print("%-6s %8.3fs %8.3fs %8.3fs  %12d %12d  %7.1fx %7.1fx %7.2fx  %.1f / %.1f" % (
            r["transport"], r["first"], r["full"], r["steady"], r["full_bytes"],
            r["steady_bytes"], r["full_bytes"] / max(1, r["steady_bytes"]),
            r["full"] / max(1e-6, r["steady"]), r["first"] / max(1e-6, r["full"]), r["mib"],
            r["full_mib"]))
    print("Targets:")
    for r in rows:
        fewer = r["full_bytes"] / max(1, r["steady_bytes"])
        faster = r["full"] / max(1e-6, r["steady"])
        first = r["first"] / max(1e-6, r["full"])
        print("  %-5s %.0fx fewer bytes: %.1fx %s; %.0fx less time: %.1fx %s; peak under %.0f "
              "MiB: %.1f %s; first check no slower than the full fetch: %.2fx %s" % (
                  r["transport"], TARGET_STEADY_BYTES, fewer,
                  "ok" if fewer >= TARGET_STEADY_BYTES else "MISSED",
                  TARGET_STEADY_TIME, faster, "ok" if faster >= TARGET_STEADY_TIME else "MISSED",
                  TARGET_PEAK_MIB, r["mib"], "ok" if r["mib"] < TARGET_PEAK_MIB else "MISSED",
                  first, "ok" if first <= TARGET_FIRST_VS_FULL else "MISSED"))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pelimocheck", required=True)
    parser.add_argument("--launcher", required=True, help="bench_peak_memory")
    parser.add_argument("--work", required=True, help="a folder of this benchmark's own")
    parser.add_argument("--sizes", default="1000,10000")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--steady-only", action="store_true",
                        help="only the steady-check comparison (skips the peers)")
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",") if s]

    work = os.path.abspath(args.work)
    dovecot = os.path.join(work, "dovecot")
    os.makedirs(work, exist_ok=True)
    fixture("start", "--dir", dovecot, "--user", "%s:%s" % (USER, PASSWORD))
    try:
        with open(os.path.join(dovecot, "ports.txt")) as f:
            facts = dict(line.strip().split("=", 1) for line in f if "=" in line)
        ports = {"pop3": int(facts["pop3"]), "pop3s": int(facts["pop3s"])}
        ca_file = facts["ca_file"]
        print("Listing all headers from Dovecot on loopback; times are medians of %d runs "
              "(sequential at 10 ms RTT: one run from 5,000 messages on)." % args.repeat)
        for count in sizes:
            stored = fill_mailbox(work, dovecot, count)
            # The first login indexes the maildir; no program should pay for that.
            run_peer(args, "pipelined", ports["pop3"], False, ca_file, 0)
            if not args.steady_only:
                print_header(count, stored)
                rows = measure(args, ports, ca_file, count, work)
                print("  (pipelined reader received %.1f MB plain, %.1f MB over TLS)" % (
                    rows[0]["bytes"] / 1e6, rows[2]["bytes"] / 1e6))
                print_targets(count, rows)
            measure_steady(args, ports, ca_file, count, work, dovecot)
    finally:
        fixture("stop", "--dir", dovecot, "--remove")


if __name__ == "__main__":
    main()
