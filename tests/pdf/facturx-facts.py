#!/usr/bin/python3
"""What a Factur-X PDF says of itself, one fact a line, read with pikepdf and an XML parser of
its own, for tst_pdfengine to compare with the lines it expects.

Usage: facturx-facts.py PDF ATTACHMENT
ATTACHMENT receives the bytes of the embedded factur-x.xml.
"""

import sys
import xml.etree.ElementTree as ElementTree

import pikepdf

RDF = '{http://www.w3.org/1999/02/22-rdf-syntax-ns#}'
NAMESPACES = {
    'pdfaid': 'http://www.aiim.org/pdfa/ns/id/',
    'fx': 'urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#',
    'dc': 'http://purl.org/dc/elements/1.1/',
    'pdfaSchema': 'http://www.aiim.org/pdfa/ns/schema#',
    'pdfaProperty': 'http://www.aiim.org/pdfa/ns/property#',
    'xmp': 'http://ns.adobe.com/xap/1.0/',
}


def value(tree, prefix, name):
    """A property of an rdf:Description, written as an element or as an attribute."""
    key = '{%s}%s' % (NAMESPACES[prefix], name)
    found = [element.text for element in tree.iter(key)]
    found += [d.get(key) for d in tree.iter(RDF + 'Description') if d.get(key) is not None]
    return ' | '.join(found) if found else '(none)'


def main(pdf_path, attachment_path):
    pdf = pikepdf.open(pdf_path)
    with open(pdf_path, 'rb') as stream:
        print('header', stream.read(8).decode('ascii'))

    metadata = pdf.Root.Metadata
    print('metadata', metadata.get('/Type'), metadata.get('/Subtype'),
          'filtered' if '/Filter' in metadata else 'unfiltered')
    tree = ElementTree.fromstring(metadata.read_bytes())
    print('packet', tree.tag)
    for prefix, name in (('pdfaid', 'part'), ('pdfaid', 'conformance'), ('fx', 'DocumentType'),
                         ('fx', 'DocumentFileName'), ('fx', 'Version'),
                         ('fx', 'ConformanceLevel')):
        print('%s:%s %s' % (prefix, name, value(tree, prefix, name)))
    for entry in tree.iter(RDF + 'li'):
        uri = entry.find('{%s}namespaceURI' % NAMESPACES['pdfaSchema'])
        if uri is None:
            continue
        prefix = entry.find('{%s}prefix' % NAMESPACES['pdfaSchema'])
        print('extension schema', uri.text, 'prefix', prefix.text if prefix is not None else '-')
        for prop in entry.iter(RDF + 'li'):
            name = prop.find('{%s}name' % NAMESPACES['pdfaProperty'])
            if name is None:
                continue
            print('  property', name.text,
                  prop.findtext('{%s}valueType' % NAMESPACES['pdfaProperty']),
                  prop.findtext('{%s}category' % NAMESPACES['pdfaProperty']))
    title = [li.text for t in tree.iter('{%s}title' % NAMESPACES['dc']) for li in t.iter(RDF + 'li')]
    print('dc:title', ' | '.join(title) if title else '(none)',
          '= Info' if title == [str(pdf.docinfo.get('/Title'))] else '!= Info')

    # A date of the information dictionary as the XMP packet writes it, to the minute.
    def info_date(key):
        text = str(pdf.docinfo.get(key, ''))
        if not text.startswith('D:') or len(text) < 16:
            return '(none)'
        return '%s-%s-%sT%s:%s' % (text[2:6], text[6:8], text[8:10], text[10:12], text[12:14])
    for key, name in (('/CreationDate', 'CreateDate'), ('/ModDate', 'ModifyDate')):
        packet = value(tree, 'xmp', name)
        print('xmp:%s' % name, 'dated' if packet != '(none)' else '(none)',
              '= Info' if packet[:16] == info_date(key) else '!= Info')

    files = pdf.Root.get('/AF', pikepdf.Array())
    print('AF', len(files))
    for attached in files:
        stream = attached.EF.F
        print('  file', attached.Type, attached.F, attached.UF,
              attached.get('/AFRelationship'), stream.Type, stream.Subtype,
              'ModDate' if '/ModDate' in stream.get('/Params', {}) else '-')
    names = list(pdf.Root.Names.EmbeddedFiles.Names)
    for name, attached in zip(names[0::2], names[1::2]):
        same = len(files) > 0 and attached.objgen == files[0].objgen
        print('EmbeddedFiles', name, 'the AF entry' if same else 'another entry')

    with open(attachment_path, 'wb') as out:
        out.write(pdf.attachments['factur-x.xml'].get_file().read_bytes())


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
