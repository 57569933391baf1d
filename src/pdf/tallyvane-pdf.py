#!/usr/bin/python3
"""Makes the PDF of a rendered invoice page.

Usage: tallyvane-pdf.py < REQUEST

The script loads the engine first, then reads one request from standard input, a JSON object
on one line: {"page": "PAGE.html", "output": "OUT.pdf", "allow": ["DIR", ...]}. End of input
instead of a request ends it quietly, so the program can start it before it knows the page.
The page may use data: URLs and file: URLs inside the allowed folders and
nothing else; a refused resource is left out and reported as a warning, as is
an @font-face rule whose family name could break out of fontconfig's file. A
PDF has at most MAX_PAGES pages. Any other problem is reported on standard
error as a line starting "ERROR:".
Exit codes: 0 written, 2 bad arguments, 3 no WeasyPrint, 4 the engine failed.
"""

import json
import logging
import os
import sys
import unicodedata
import urllib.parse
import urllib.request

EXIT_BAD_ARGUMENTS = 2
EXIT_NO_ENGINE = 3
EXIT_FAILED = 4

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
    """The job's one line: {"page": PATH, "output": PATH, "allow": [DIR, ...]}."""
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
    return page, out, [os.path.realpath(folder) for folder in allowed]


class TooManyPages(Exception):
    """A layout longer than any PDF the engine makes."""


def make_pdf(weasyprint, page, out, fetcher):
    from weasyprint.text.fonts import FontConfiguration
    fonts = make_font_config(FontConfiguration)
    document = weasyprint.HTML(filename=page, url_fetcher=fetcher)
    rendered = document.render(font_config=fonts)
    if len(rendered.pages) > MAX_PAGES:
        raise TooManyPages('The PDF would have %d pages; at most %d are made.'
                           % (len(rendered.pages), MAX_PAGES))
    # A sheet numbers its pages on the page named "numbered"; one page needs no number. The
    # margin boxes take no room from the pages, so the second layout breaks where the first did.
    if len(rendered.pages) > 1:
        rendered = document.render(
            stylesheets=[weasyprint.CSS(string=':root { page: numbered }')], font_config=fonts)
    rendered.write_pdf(out)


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
    try:
        request = read_request(sys.stdin)
    except ValueError as exception:
        sys.stderr.write('ERROR: bad request: %s\n' % str(exception).replace('\n', ' '))
        return EXIT_BAD_ARGUMENTS
    if request is None:  # the program ended without a job
        return 0
    page, out, allowed = request

    logger = logging.getLogger('weasyprint')
    logger.handlers[:] = [Report()]
    logger.setLevel(logging.WARNING)
    logger.propagate = False

    fetcher = make_fetcher(allowed, weasyprint.default_url_fetcher)
    try:
        make_pdf(weasyprint, page, out, fetcher)
    except MemoryError:
        sys.stderr.write('ERROR: The PDF engine ran out of memory.\n')
        return EXIT_FAILED
    except Exception as exception:  # every failure is reported, none is a crash
        sys.stderr.write('ERROR: %s\n' % str(exception).replace('\n', ' '))
        return EXIT_FAILED
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
