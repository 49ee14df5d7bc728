#!/usr/bin/env python3
"""Parses the support messages test_logs wrote, with the standard library's RFC 5322 reader."""
import email
import email.policy
import json
import sys
from pathlib import Path

folder = Path(sys.argv[1])
expected = json.loads((folder / "expected.json").read_text(encoding="utf-8"))
log = (folder / "page.log").read_bytes()
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def parse(name):
    raw = (folder / name).read_bytes()
    check(not raw.startswith(b"\xef\xbb\xbf"), f"{name}: starts with a byte-order mark")
    check(raw.startswith(b"To: <"), f"{name}: the first line is not the To header")
    for line in raw.split(b"\r\n"):
        check(len(line) <= 78, f"{name}: a line of {len(line)} characters")
    return email.message_from_bytes(raw, policy=email.policy.default)


def check_message(name, subject, body):
    message = parse(name)
    check(message.get("Bcc") is None, f"{name}: a header was injected")
    check(message["X-Unsent"] == "1", f"{name}: no X-Unsent header")
    check(str(message["Subject"]) == subject, f"{name}: subject {message['Subject']!r}")
    check(message.get_content_type() == "multipart/mixed", f"{name}: {message.get_content_type()}")
    parts = list(message.iter_parts())
    check(len(parts) == 2, f"{name}: {len(parts)} parts")
    text, attachment = parts[0], parts[1]
    check(text.get_content_type() == "text/plain", f"{name}: body type {text.get_content_type()}")
    if body is not None:
        got = text.get_content().replace("\r\n", "\n").rstrip("\n")
        check(got == body, f"{name}: body {got!r}")
    check(attachment.get_filename() == "ptalogs.txt", f"{name}: attachment {attachment.get_filename()!r}")
    check(attachment.get_content() == log, f"{name}: attachment bytes differ from the log")
    return message


page = check_message("page.eml", expected["pageSubject"], None)
check(len(page["To"].addresses) == 1 and "@" in page["To"].addresses[0].addr_spec, "page.eml: To header")
page_body = list(page.iter_parts())[0].get_content()
check(f"Attached is my {expected['title']} log file." in page_body, "page.eml: body text")
awkward = check_message("awkward.eml", expected["subject"], expected["body"])
check(len(awkward.get_all("To")) == 1, "awkward.eml: To header")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
