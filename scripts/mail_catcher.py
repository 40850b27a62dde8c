#!/usr/bin/python3
"""A local mail catcher: an SMTP server on the loopback interface that keeps every message it
accepts as a file <number>.eml in a folder, with the envelope in two headers put in front
(X-MailFrom, X-RcptTo). scripts/demo starts one beside the demo back-office; the tests start
their own. Once listening it prints "127.0.0.1:<port>" on one line.

    scripts/mail_catcher.py --folder build/demo-mail [--port 0] [--refuse address ...]

--port 0 (the default) takes any free port. Mail to a --refuse address is refused with 550, as
a real server refuses an unknown mailbox.
"""
import argparse
import asyncio
import os
import pathlib

from aiosmtpd.smtp import SMTP

HOST = "127.0.0.1"


class Catcher:
    def __init__(self, folder, refused):
        self.folder = folder
        self.refused = {address.lower() for address in refused}
        self.count = len(list(folder.glob("*.eml")))

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            return "550 5.1.1 Destinataire inconnu"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        envelope_headers = (
            f"X-MailFrom: {envelope.mail_from}\r\nX-RcptTo: {', '.join(envelope.rcpt_tos)}\r\n"
        ).encode()
        final = self.folder / f"{self.count:04d}.eml"
        # Written whole under another name first, so that a reader never sees half a message.
        partial = final.with_suffix(".part")
        partial.write_bytes(envelope_headers + envelope.content)
        os.replace(partial, final)
        print(f"Message reçu pour {', '.join(envelope.rcpt_tos)} : {final}", flush=True)
        return "250 Message accepted for delivery"


async def serve(folder, port, refused):
    catcher = Catcher(folder, refused)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(lambda: SMTP(catcher, hostname="korvell-mail-catcher"), HOST, port)
    print(f"{HOST}:{server.sockets[0].getsockname()[1]}", flush=True)
    async with server:
        await server.serve_forever()


def main():
    parser = argparse.ArgumentParser(description="Serveur SMTP local qui garde les messages reçus.")
    parser.add_argument("--folder", required=True, type=pathlib.Path)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--refuse", action="append", default=[], metavar="ADRESSE")
    arguments = parser.parse_args()
    arguments.folder.mkdir(parents=True, exist_ok=True)
    try:
        asyncio.run(serve(arguments.folder, arguments.port, arguments.refuse))
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
