#!/usr/bin/python3
"""Makes the PDF of a rendered invoice page.

Usage: tallyvane-pdf.py < REQUEST

The script loads the engine first, then reads one request from standard input, a JSON object
on one line: {"page": "PAGE.html", "output": "OUT.pdf", "allow": ["DIR", ...]}. End of input
instead of a request ends it quietly, so the program can start it before it knows the page.
A request for an e-invoice adds "xml": "INVOICE.xml" (a file of the program's private
folder, at most MAX_XML_BYTES) and "level": "EN 16931" (the Factur-X conformance level); the
PDF is then written as PDF/A-3b with that XML embedded as factur-x.xml (pikepdf).
The page may use data: URLs and file: URLs inside the allowed folders and
nothing else; a refused resource is left out and reported as a warning, as is
an @font-face rule whose family name could break out of fontconfig's file. A
PDF has at most MAX_PAGES pages. Any other problem is reported on standard
error as a line starting "ERROR:".
Exit codes: 0 written, 2 bad arguments, 3 no WeasyPrint, 4 the engine failed, 5 an e-invoice
was asked for and pikepdf is not installed.
"""

import json
import logging
import os
import stat
import sys
import unicodedata
import urllib.parse
import urllib.request

EXIT_BAD_ARGUMENTS = 2
EXIT_NO_ENGINE = 3
EXIT_FAILED = 4
EXIT_NO_EMBEDDER = 5

# A CII invoice of a few lines is some 10 KB; the engine reads no more than this.
MAX_XML_BYTES = 1000000
# The conformance levels of Factur-X 1.0, as its XMP names them.
FACTURX_LEVELS = ('MINIMUM', 'BASIC WL', 'BASIC', 'EN 16931', 'EXTENDED')

# An invoice runs to a few pages; a page that lays out to hundreds is a mistake or an attack.
MAX_PAGES = 200


class RefusedResource(Exception):
    """A resource outside what the page may use."""


def inside(path, folder):
    return path == folder or path.startswith(folder.rstrip(os.sep) + os.sep)


def make_fetcher(allowed, default_fetcher):
    def fetch(url, timeout=10, ssl_context=None):
        scheme = urllib.parse.urlsplit(url).scheme.lower()
        if scheme == 'data':
            return default_fetcher(url, timeout=timeout, ssl_context=ssl_context)
        if scheme == 'file':
            parts = urllib.parse.urlsplit(url)
            # A host other than the local machine would be a network share.
            if parts.netloc not in ('', 'localhost'):
                raise RefusedResource('refused %s' % url)
            path = os.path.realpath(urllib.request.url2pathname(parts.path))
            if any(inside(path, folder) for folder in allowed):
                return default_fetcher(url, timeout=timeout, ssl_context=ssl_context)
        raise RefusedResource('refused %s' % url)
    return fetch


def is_refusal(value):
    """Whether a logged value is a refused fetch, or an error the engine raised for one."""
    # The engine raises its own error while handling the fetcher's, so the refusal is its context.
    for _ in range(8):
        if isinstance(value, RefusedResource):
            return True
        if not isinstance(value, BaseException):
            return False
        value = value.__cause__ or value.__context__
    return False


class Report(logging.Handler):
    """One line per record; a refused resource is only a warning, as a browser leaves out a
    blocked image."""

    def emit(self, record):
        level = record.levelname
        args = record.args if isinstance(record.args, tuple) else ()
        if level == 'ERROR' and any(is_refusal(a) for a in args):
            level = 'WARNING'
        try:
            message = record.getMessage()
        except Exception:  # a malformed record must not stop the PDF
            message = str(record.msg)
        sys.stderr.write('%s: %s\n' % (level, message.replace('\n', ' ')))
        sys.stderr.flush()


def safe_family(name):
    """Whether a font-face family name can stand in fontconfig's XML as it is: the engine
    copies it there unescaped, so markup in it could make fontconfig read any file."""
    return not any(c in '<>&"\'' or unicodedata.category(c) == 'Cc' for c in name)


def make_font_config(base):
    class FontConfiguration(base):
        """The engine's fonts, without the @font-face rules whose family name is unsafe."""

        noted = False

        def add_font_face(self, rule_descriptors, url_fetcher):
            if safe_family(rule_descriptors.get('font_family', '')):
                return super().add_font_face(rule_descriptors, url_fetcher)
            # The name itself is not repeated: it may hold line breaks.
            if not self.noted:
                self.noted = True
                sys.stderr.write('WARNING: A font-face rule was left out: its family name holds '
                                 'markup, quotes or control characters.\n')
                sys.stderr.flush()
            return None
    return FontConfiguration()


def read_request(stream):
    """The job's one line: {"page": PATH, "output": PATH, "allow": [DIR, ...]}, with "xml": PATH
    and "level": LEVEL for an e-invoice. The e-invoice is (PATH, LEVEL) or None."""
    line = stream.readline()
    if not line.strip():
        return None
    request = json.loads(line)
    if not isinstance(request, dict):
        raise ValueError('the request is not an object')
    page, out, allowed = request.get('page'), request.get('output'), request.get('allow', [])
    if not isinstance(page, str) or not isinstance(out, str) or not isinstance(allowed, list) \
            or not all(isinstance(folder, str) for folder in allowed):
        raise ValueError('the request lacks its page, output or folders')
    invoice = None
    if 'xml' in request or 'level' in request:
        xml, level = request.get('xml'), request.get('level')
        if not isinstance(xml, str) or level not in FACTURX_LEVELS:
            raise ValueError('the e-invoice needs its XML and one of the levels %s'
                             % ', '.join(FACTURX_LEVELS))
        invoice = (xml, level)
    return page, out, [os.path.realpath(folder) for folder in allowed], invoice


class RefusedInvoice(Exception):
    """An e-invoice's XML that is not embedded."""


def read_xml(path):
    """The e-invoice's bytes: a regular file of at most MAX_XML_BYTES, read once."""
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NOFOLLOW | os.O_CLOEXEC | os.O_NONBLOCK)
    except OSError as error:
        raise RefusedInvoice("The e-invoice's XML could not be read: %s." % error.strerror)
    with os.fdopen(fd, 'rb') as stream:
        if not stat.S_ISREG(os.fstat(fd).st_mode):
            raise RefusedInvoice("The e-invoice's XML is not a regular file.")
        data = stream.read(MAX_XML_BYTES + 1)
    if len(data) > MAX_XML_BYTES:
        raise RefusedInvoice("The e-invoice's XML is larger than %d MB." % (MAX_XML_BYTES // 10**6))
    if not data:
        raise RefusedInvoice("The e-invoice's XML is empty.")
    return data


class TooManyPages(Exception):
    """A layout longer than any PDF the engine makes."""


# Layouts tried with carried sums before the engine gives them up for the plain layout.
CARRIED_PASSES = 4


def checked(rendered):
    if len(rendered.pages) > MAX_PAGES:
        raise TooManyPages('The PDF would have %d pages; at most %d are made.'
                           % (len(rendered.pages), MAX_PAGES))
    return rendered


def items_table(root):
    """The table whose rows carry their amounts in cents, or None."""
    for table in root.iter('table'):
        if table.get('data-carried-label') is not None:
            return table
    return None


def body_rows(table):
    return [row for group in table if group.tag == 'tbody' for row in group if row.tag == 'tr']


def written_cents(cents, separator):
    """A sum as the sheet writes amounts: "4152.00", "-0.50", with the amounts' separator."""
    whole, part = divmod(abs(cents), 100)
    return '%s%d%s%02d' % ('-' if cents < 0 else '', whole, separator, part)


def row_places(rendered, rows):
    """Each row's page, top and bottom in the layout; None when a row is missing or runs over
    a page break (its amount would belong to two pages)."""
    from weasyprint.formatting_structure.boxes import TableRowBox
    wanted = {id(row): index for index, row in enumerate(rows)}
    found = [[] for _ in rows]
    for number, page in enumerate(rendered.pages):
        for box in page._page_box.descendants():
            index = wanted.get(id(box.element)) if isinstance(box, TableRowBox) else None
            if index is not None:
                found[index].append((number, box.position_y, box.position_y + box.margin_height()))
    if any(len(places) != 1 for places in found):
        return None
    return [places[0] for places in found]


def breaks_of(places):
    """The rows that begin a page of the table, when each part follows on the next page."""
    breaks = [index for index in range(1, len(places))
              if places[index][0] != places[index - 1][0]]
    if any(places[index][0] != places[index - 1][0] + 1 for index in breaks):
        return None
    return breaks


def planned_breaks(places, limit, start, carried):
    """Where the rows break when each page of the table but the last ends in a carried row and
    each but the first begins with one: the rows of the given heights filled in from the first
    row's top down to limit, each page after the first from start. None when a row does not fit
    an empty page with its sums."""
    breaks = []
    y = places[0][1]
    for index, (_, top, bottom) in enumerate(places):
        height = bottom - top
        room = carried if index < len(places) - 1 else 0
        if y + height + room > limit and index > 0:
            breaks.append(index)
            y = start + carried
            if y + height + room > limit:
                return None
        y += height
    return breaks


def carried_row(table, template, text, kind):
    """A row of the table's columns with the label and the sum in its text and amount cells;
    an opening row begins a page."""
    row = template.makeelement('tr', {'class': 'carried ' + kind})
    if kind == 'opening':
        row.set('style', 'break-before: page')
    for cell in template:
        if cell.tag not in ('td', 'th'):
            continue
        blank = row.makeelement('td', {key: value for key, value in cell.attrib.items()
                                       if key in ('class', 'colspan')})
        classes = (cell.get('class') or '').split()
        if 'text' in classes:
            blank.text = table.get('data-carried-label')
        elif 'amount' in classes:
            blank.text = text
        elif 'currency' in classes:
            blank.text = table.get('data-currency') or ''
        row.append(blank)
    return row


class CarriedLayout:
    """The page with a closing and an opening row of carried sums at each of its breaks."""

    def __init__(self, root, breaks):
        import copy
        self.root = copy.deepcopy(root)
        table = items_table(self.root)
        self.rows = body_rows(table)
        template = next(row for row in self.rows if row.get('data-cents') is not None)
        separator = table.get('data-decimal-separator') or '.'
        self.breaks = breaks
        self.carried = []
        for first in breaks:
            cents = sum(int(row.get('data-cents')) for row in self.rows[:first]
                        if row.get('data-cents') is not None)
            text = written_cents(cents, separator)
            closing = carried_row(table, template, text, 'closing')
            opening = carried_row(table, template, text, 'opening')
            before, after = self.rows[first - 1], self.rows[first]
            parent = next(group for group in table if before in list(group))
            parent.insert(list(parent).index(before) + 1, closing)
            parent = next(group for group in table if after in list(group))
            parent.insert(list(parent).index(after), opening)
            self.carried.append((closing, opening))

    def holds(self, rendered):
        """Whether the layout breaks where the sums were made for: each closing row on the
        page of the row before it, each opening row on the page of the row after it."""
        rows = row_places(rendered, self.rows)
        carried = row_places(rendered, [row for pair in self.carried for row in pair])
        if rows is None or carried is None or breaks_of(rows) != self.breaks:
            return False
        return all(carried[2 * index][0] == rows[first - 1][0]
                   and carried[2 * index + 1][0] == rows[first][0]
                   for index, first in enumerate(self.breaks))


def with_carried_sums(document, rendered, stylesheets, fonts):
    """The layout with the sums carried over each break of the items table, or None when the
    page has no such table, the table does not break, or no layout keeps the breaks its sums
    were made for: a sum is printed only where it is the sum of the rows above it."""
    import copy
    root = document.etree_element
    table = items_table(root)
    if table is None:
        return None
    rows = body_rows(table)
    try:
        cents = [int(row.get('data-cents')) for row in rows if row.get('data-cents') is not None]
    except ValueError:
        return None
    places = row_places(rendered, rows) if cents else None
    breaks = breaks_of(places) if places else None
    if not breaks:
        return None
    # How far down rows reach, at least, on a page the table goes on from; where the rows begin
    # on the pages after the first; a carried row is as high as the lowest row, which has one
    # line.
    limit = max(places[first - 1][2] for first in breaks)
    start = places[breaks[0]][1]
    carried = min(bottom - top for _, top, bottom in places) + 1
    for _ in range(CARRIED_PASSES):
        breaks = planned_breaks(places, limit, start, carried)
        if not breaks:
            return None
        layout = CarriedLayout(root, breaks)
        # The engine reads the tree with the rows added through a wrapper of its own.
        page = copy.copy(document)
        page.wrapper_element = type(document.wrapper_element).from_html_root(
            layout.root, content_language=None)
        page.etree_element = page.wrapper_element.etree_element
        result = checked(page.render(stylesheets=stylesheets, font_config=fonts))
        if layout.holds(result):
            return result
        limit -= carried
    return None


def render(weasyprint, page, fetcher):
    from weasyprint.text.fonts import FontConfiguration
    fonts = make_font_config(FontConfiguration)
    document = weasyprint.HTML(filename=page, url_fetcher=fetcher)
    rendered = checked(document.render(font_config=fonts))
    # A sheet numbers its pages on the page named "numbered"; one page needs no number. The
    # margin boxes take no room from the pages, so the second layout breaks where the first did.
    if len(rendered.pages) > 1:
        numbered = [weasyprint.CSS(string=':root { page: numbered }')]
        rendered = with_carried_sums(document, rendered, numbered, fonts) \
            or document.render(stylesheets=numbered, font_config=fonts)
    return rendered


def pdf_now():
    """This moment as a PDF date string, in UTC."""
    import time
    return time.strftime('D:%Y%m%d%H%M%S', time.gmtime()) + "+00'00'"


def dated(now):
    """A finisher that gives the PDF its creation and modification date: WeasyPrint writes
    none of its own, and its date strings would lack the "D:" that PDF dates begin with."""
    import pydyf

    def finish(document, pdf):
        pdf.info['CreationDate'] = pydyf.String(now)
        pdf.info['ModDate'] = pydyf.String(now)
    return finish


def make_pdf(weasyprint, page, out, fetcher):
    render(weasyprint, page, fetcher).write_pdf(out, finisher=dated(pdf_now()))


FACTURX_NAMESPACE = 'urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#'
FACTURX_FILE = 'factur-x.xml'

# The fx properties, declared for PDF/A: name, value type, description.
FACTURX_PROPERTIES = (
    ('DocumentFileName', 'Text', 'The name of the embedded XML document'),
    ('DocumentType', 'Text', 'The type of the hybrid document in capital letters, e.g. INVOICE'),
    ('Version', 'Text', 'The version of the XML schema of the embedded XML document'),
    ('ConformanceLevel', 'Text', 'The conformance level of the embedded XML document'),
)


def xml_text(value):
    """Text for the XMP packet: escaped, without the characters XML does not allow."""
    from xml.sax.saxutils import escape
    kept = ''.join(c for c in str(value)
                   if c in '\t\n\r' or ('\x20' <= c <= '\ud7ff') or ('\ue000' <= c <= '\ufffd')
                   or c >= '\U00010000')
    return escape(kept)


def xmp_date(pdf_date):
    """An XMP date from a PDF date string (D:YYYYMMDDHHmmSSOHH'mm'), as far as it goes."""
    import re
    match = re.match(r"D:(\d{4})(\d{2})?(\d{2})?(\d{2})?(\d{2})?(\d{2})?([Zz]|[+-]\d{2}'?\d{2}'?)?",
                     pdf_date)
    if match is None:
        return None
    year, month, day, hour, minute, second, zone = match.groups()
    text = year + ''.join('-' + part for part in (month, day) if part)
    if hour and day:
        text += 'T%s:%s:%s' % (hour, minute or '00', second or '00')
        if zone:
            text += 'Z' if zone in 'Zz' else '%s:%s' % (zone[:3], zone.replace("'", '')[3:5])
    return text


def xmp_packet(info, level):
    """The whole XMP packet of a Factur-X PDF: PDF/A-3b, the document information as PDF/A
    wants it repeated, and the Factur-X schema with its extension description."""
    def info_text(key):
        value = info.get(key)
        return None if value is None else str(value)

    dc, pdf, xmp = [], [], []
    if info_text('/Title') is not None:
        dc.append('<dc:title><rdf:Alt><rdf:li xml:lang="x-default">%s</rdf:li></rdf:Alt></dc:title>'
                  % xml_text(info_text('/Title')))
    if info_text('/Author') is not None:
        dc.append('<dc:creator><rdf:Seq><rdf:li>%s</rdf:li></rdf:Seq></dc:creator>'
                  % xml_text(info_text('/Author')))
    if info_text('/Subject') is not None:
        dc.append('<dc:description><rdf:Alt><rdf:li xml:lang="x-default">%s</rdf:li></rdf:Alt>'
                  '</dc:description>' % xml_text(info_text('/Subject')))
    if info_text('/Keywords') is not None:
        pdf.append('<pdf:Keywords>%s</pdf:Keywords>' % xml_text(info_text('/Keywords')))
    if info_text('/Producer') is not None:
        pdf.append('<pdf:Producer>%s</pdf:Producer>' % xml_text(info_text('/Producer')))
    if info_text('/Creator') is not None:
        xmp.append('<xmp:CreatorTool>%s</xmp:CreatorTool>' % xml_text(info_text('/Creator')))
    for key, name in (('/CreationDate', 'CreateDate'), ('/ModDate', 'ModifyDate')):
        date = xmp_date(info_text(key) or '')
        if date is not None:
            xmp.append('<xmp:%s>%s</xmp:%s>' % (name, date, name))

    properties = ''.join(
        '<rdf:li rdf:parseType="Resource"><pdfaProperty:name>%s</pdfaProperty:name>'
        '<pdfaProperty:valueType>%s</pdfaProperty:valueType>'
        '<pdfaProperty:category>external</pdfaProperty:category>'
        '<pdfaProperty:description>%s</pdfaProperty:description></rdf:li>\n' % entry
        for entry in FACTURX_PROPERTIES)

    def description(namespaces, body):
        if not body:
            return ''
        return '<rdf:Description rdf:about="" %s>\n%s</rdf:Description>\n' % (
            namespaces, ''.join(line + '\n' for line in body))

    return ('<?xpacket begin="\ufeff" id="W5M0MpCehiHzreSzNTczkc9d"?>\n'
            '<x:xmpmeta xmlns:x="adobe:ns:meta/">\n'
            '<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">\n'
            + description('xmlns:pdfaid="http://www.aiim.org/pdfa/ns/id/"',
                          ['<pdfaid:part>3</pdfaid:part>',
                           '<pdfaid:conformance>B</pdfaid:conformance>'])
            + description('xmlns:dc="http://purl.org/dc/elements/1.1/"', dc)
            + description('xmlns:pdf="http://ns.adobe.com/pdf/1.3/"', pdf)
            + description('xmlns:xmp="http://ns.adobe.com/xap/1.0/"', xmp)
            + description('xmlns:pdfaExtension="http://www.aiim.org/pdfa/ns/extension/" '
                          'xmlns:pdfaSchema="http://www.aiim.org/pdfa/ns/schema#" '
                          'xmlns:pdfaProperty="http://www.aiim.org/pdfa/ns/property#"',
                          ['<pdfaExtension:schemas><rdf:Bag><rdf:li rdf:parseType="Resource">',
                           '<pdfaSchema:schema>Factur-X PDFA Extension Schema</pdfaSchema:schema>',
                           '<pdfaSchema:namespaceURI>%s</pdfaSchema:namespaceURI>'
                           % FACTURX_NAMESPACE,
                           '<pdfaSchema:prefix>fx</pdfaSchema:prefix>',
                           '<pdfaSchema:property><rdf:Seq>\n%s</rdf:Seq></pdfaSchema:property>'
                           % properties,
                           '</rdf:li></rdf:Bag></pdfaExtension:schemas>'])
            + description('xmlns:fx="%s"' % FACTURX_NAMESPACE,
                          ['<fx:DocumentType>INVOICE</fx:DocumentType>',
                           '<fx:DocumentFileName>%s</fx:DocumentFileName>' % FACTURX_FILE,
                           '<fx:Version>1.0</fx:Version>',
                           '<fx:ConformanceLevel>%s</fx:ConformanceLevel>' % xml_text(level)])
            + '</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end="w"?>').encode('utf-8')


def make_facturx_pdf(weasyprint, pikepdf, page, out, fetcher, xml, level):
    """The page as PDF/A-3b with the e-invoice embedded as factur-x.xml. The PDF is finished in
    memory and only then written, under a name of its own that becomes out when it is whole."""
    import io
    now = pdf_now()
    # The dates go into the information dictionary and from there into the XMP packet, which
    # PDF/A wants to agree with it.
    data = render(weasyprint, page, fetcher).write_pdf(variant='pdf/a-3b', finisher=dated(now))
    pdf = pikepdf.open(io.BytesIO(data))
    attached = pikepdf.AttachedFileSpec(pdf, xml, filename=FACTURX_FILE, mime_type='text/xml',
                                    description='Factur-X invoice', mod_date=now)
    attached.obj.AFRelationship = pikepdf.Name.Alternative
    pdf.attachments[FACTURX_FILE] = attached
    pdf.Root.AF = pikepdf.Array([attached.obj])
    metadata = pdf.make_stream(xmp_packet(pdf.docinfo, level))
    metadata.Type = pikepdf.Name.Metadata
    metadata.Subtype = pikepdf.Name.XML
    pdf.Root.Metadata = metadata
    # The packet is kept as written (pikepdf would parse and rewrite it), and saved into memory:
    # a failed write into a file ends pikepdf 6's whole process.
    finished = io.BytesIO()
    pdf.save(finished, fix_metadata_version=False)
    part = out + '.part'
    try:
        with open(part, 'wb') as stream:
            stream.write(finished.getbuffer())
        os.replace(part, out)
    except OSError as error:
        if os.path.exists(part):
            os.remove(part)
        raise RuntimeError('The PDF could not be written: %s.' % error.strerror)


def main(argv):
    if argv:
        sys.stderr.write('ERROR: usage: tallyvane-pdf.py < REQUEST\n')
        return EXIT_BAD_ARGUMENTS
    # Loading the engine takes longer than most pages, so it happens before the request comes.
    try:
        import weasyprint
    except ImportError as exception:
        sys.stderr.write('ERROR: %s\n' % exception)
        return EXIT_NO_ENGINE
    # Needed only for an e-invoice, and loaded while waiting as well.
    try:
        import pikepdf
    except ImportError as exception:
        pikepdf, missing_embedder = None, exception
    try:
        request = read_request(sys.stdin)
    except ValueError as exception:
        sys.stderr.write('ERROR: bad request: %s\n' % str(exception).replace('\n', ' '))
        return EXIT_BAD_ARGUMENTS
    if request is None:  # the program ended without a job
        return 0
    page, out, allowed, invoice = request
    if invoice is not None:
        if pikepdf is None:
            sys.stderr.write('ERROR: %s\n' % missing_embedder)
            return EXIT_NO_EMBEDDER
        try:
            xml = read_xml(invoice[0])
        except RefusedInvoice as exception:
            sys.stderr.write('ERROR: %s\n' % exception)
            return EXIT_FAILED

    logger = logging.getLogger('weasyprint')
    logger.handlers[:] = [Report()]
    logger.setLevel(logging.WARNING)
    logger.propagate = False

    fetcher = make_fetcher(allowed, weasyprint.default_url_fetcher)
    try:
        if invoice is None:
            make_pdf(weasyprint, page, out, fetcher)
        else:
            make_facturx_pdf(weasyprint, pikepdf, page, out, fetcher, xml, invoice[1])
    except MemoryError:
        sys.stderr.write('ERROR: The PDF engine ran out of memory.\n')
        return EXIT_FAILED
    except Exception as exception:  # every failure is reported, none is a crash
        sys.stderr.write('ERROR: %s\n' % str(exception).replace('\n', ' '))
        return EXIT_FAILED
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
