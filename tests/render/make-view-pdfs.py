#!/usr/bin/python3
"""Writes the PDFs View E-Invoice's tests read: make-view-pdfs.py FOLDER CII_XML.

Each is a one-page PDF whose embedded files are given here by name and content; the huge
one's stream is written already compressed, chunk by chunk, so that its 200 MB of zeros never
exist whole, here or on disk.
"""
import sys
import zlib

import pikepdf
from pikepdf import Array, Dictionary, Name, String

NOT_AN_INVOICE = b'<?xml version="1.0"?>\n<Catalog><Item>1</Item></Catalog>\n'


def zeros_deflated(total, chunk=1 << 20):
    packer = zlib.compressobj(9)
    parts = [packer.compress(bytes(chunk)) for _ in range(total // chunk)]
    parts.append(packer.flush())
    return b"".join(parts)


def write_pdf(path, files):
    """files: (name, bytes, already_deflated) in the order of the name tree."""
    pdf = pikepdf.new()
    pdf.add_blank_page()
    names = Array()
    for name, data, deflated in sorted(files, key=lambda f: f[0]):
        stream = pikepdf.Stream(pdf, b"")
        if deflated:
            stream.write(data, filter=Name.FlateDecode)
        else:
            stream.write(zlib.compress(data), filter=Name.FlateDecode)
        stream.Type = Name.EmbeddedFile
        stream.Subtype = Name("/text/xml")
        file_spec = pdf.make_indirect(
            Dictionary(Type=Name.Filespec, F=String(name), UF=String(name),
                       EF=Dictionary(F=stream, UF=stream)))
        names.append(String(name))
        names.append(file_spec)
    if files:
        pdf.Root.Names = Dictionary(EmbeddedFiles=Dictionary(Names=names))
    pdf.save(path)


def main():
    folder, cii_path = sys.argv[1], sys.argv[2]
    with open(cii_path, "rb") as f:
        cii = f.read()
    write_pdf(f"{folder}/facturx.pdf", [("factur-x.xml", cii, False)])
    write_pdf(f"{folder}/plain.pdf", [])
    write_pdf(f"{folder}/other.pdf", [("catalog.xml", NOT_AN_INVOICE, False)])
    write_pdf(f"{folder}/zugferd.pdf",
              [("catalog.xml", NOT_AN_INVOICE, False), ("zugferd-invoice.xml", cii, False)])
    write_pdf(f"{folder}/zeros.pdf", [("factur-x.xml", zeros_deflated(200 << 20), True)])
    write_pdf(f"{folder}/evil.pdf", [("../../evil.xml", cii, False)])
    write_pdf(f"{folder}/two.pdf", [("a.xml", cii, False), ("b.xml", cii, False)])
    with open(f"{folder}/facturx.pdf", "rb") as f:
        whole = f.read()
    with open(f"{folder}/broken.pdf", "wb") as f:
        f.write(whole[: len(whole) // 2])


if __name__ == "__main__":
    main()
