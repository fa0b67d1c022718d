#!/usr/bin/env python3
"""Writes the demo mailbox's messages: a handful of Japanese mails of every kind the balloon
shows (plain, HTML, with an attachment, already read, to several recipients, from a mailing
list), one RFC 5322 file each, headers encoded the way Japanese mail programs send them.

    demo_mail.py FOLDER LIST_ADDRESS
"""

import hashlib
import os
import sys
from email.header import Header
from email.utils import formataddr

DATE = "Fri, 11 Dec 2026 09:30:00 +0900"


def jis(text):
    return Header(text, "iso-2022-jp").encode()


def address(name, addr):
    return formataddr((str(Header(name, "iso-2022-jp").encode()), addr))


def body_jis(text):
    return text.encode("iso-2022-jp")


def message(headers, body):
    head = "".join("%s: %s\r\n" % (k, v) for k, v in headers)
    return head.encode("ascii") + b"\r\n" + body.replace(b"\n", b"\r\n")


def plain_headers(frm, subject, to="demo@example.jp", extra=()):
    return [("From", frm), ("To", to), ("Subject", jis(subject)), ("Date", DATE),
            ("Message-ID", "<%s@demo.pelimo.example>" % hashlib.md5(subject.encode("utf-8")).hexdigest()[:16]),
            ("MIME-Version", "1.0"), ("Content-Type", "text/plain; charset=ISO-2022-JP"),
            ("Content-Transfer-Encoding", "7bit")] + list(extra)


def main():
    folder, list_address = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    mails = []

    mails.append(message(
        plain_headers(address("山田 太郎", "taro@example.jp"), "来週の打ち合わせについて"),
        body_jis("デモ様\n\n来週の打ち合わせは火曜日の午後二時からでお願いします。\n\n山田\n")))

    html = "<html><body><h1>冬の大感謝祭</h1><p>全品二割引きです。</p></body></html>\n"
    mails.append(message(
        [("From", address("株式会社サンプル商店", "news@shop.example.jp")), ("To", "demo@example.jp"),
         ("Subject", jis("【セール】冬の大感謝祭のお知らせ")), ("Date", DATE),
         ("Message-ID", "<sale@shop.example.jp>"), ("MIME-Version", "1.0"),
         ("Content-Type", "text/html; charset=UTF-8"), ("Content-Transfer-Encoding", "8bit")],
        html.encode("utf-8")))

    boundary = "demo-boundary-1"
    attached = (
        "--%s\n"
        "Content-Type: text/plain; charset=ISO-2022-JP\n\n" % boundary).encode("ascii") + body_jis(
        "見積書を添付いたします。ご確認ください。\n") + (
        "\n--%s\n"
        "Content-Type: text/csv; name=\"mitsumori.csv\"\n"
        "Content-Disposition: attachment; filename=\"mitsumori.csv\"\n"
        "Content-Transfer-Encoding: base64\n\n"
        "aXRlbSxwcmljZQpQZWxpbW8sMTc4MAo=\n"
        "--%s--\n" % (boundary, boundary)).encode("ascii")
    mails.append(message(
        [("From", address("佐藤 花子", "hanako@example.jp")), ("To", "demo@example.jp"),
         ("Subject", jis("見積書を送付します")), ("Date", DATE), ("Message-ID", "<quote@example.jp>"),
         ("MIME-Version", "1.0"), ("Content-Type", "multipart/mixed; boundary=\"%s\"" % boundary)],
        attached))

    mails.append(message(
        plain_headers(address("鈴木 一郎", "ichiro@example.jp"), "Re: 資料ありがとうございました",
                      extra=[("Status", "RO")]),
        body_jis("資料を拝見しました。ありがとうございます。\n")))

    mails.append(message(
        plain_headers(address("田中 部長", "tanaka@example.jp"), "忘年会の出欠確認",
                      to="demo@example.jp, hanako@example.jp",
                      extra=[("Cc", "taro@example.jp")]),
        body_jis("今年の忘年会は十二月二十六日です。出欠を金曜日までにお知らせください。\n")))

    for n, subject in ((123, "新しいバージョンについて"), (124, "Re: 新しいバージョンについて")):
        mails.append(message(
            plain_headers(address("ML 会員", "member%d@example.jp" % n), "[pelimo-ml:%05d] %s" % (n, subject),
                          extra=[("Reply-To", list_address)]),
            body_jis("メーリングリストのテストです。\n")))

    for i, data in enumerate(mails, 1):
        with open(os.path.join(folder, "%02d.eml" % i), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
