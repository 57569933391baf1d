#!/usr/bin/python3
"""Export PDF's work against headless Chromium printing the same page.

    bench/pdf/bench_pdf.py BUILD_DIR [--runs 5]

Tallyvane: the render worker on the invoice through Styles/Standard.xsl, the PDF engine script
on the page, then the rename over the target, as Export PDF runs them after its dialogs.
Chromium: --headless --print-to-pdf of the same rendered page. The two alternate; medians
of wall-clock seconds are printed. Requires chromium; nothing here touches the network.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('build')
    parser.add_argument('--runs', type=int, default=5)
    args = parser.parse_args()
    chromium = shutil.which('chromium')
    if not chromium:
        sys.exit('chromium is needed for this benchmark')
    worker = os.path.join(os.path.abspath(args.build), 'src/render/tallyvane-render')
    script = os.path.join(SOURCE, 'src/pdf/tallyvane-pdf.py')
    with tempfile.TemporaryDirectory() as work:
        for folder in ('Styles', 'Data', 'Signatures', 'out', 'pdf', 'chromium-home'):
            os.mkdir(os.path.join(work, folder))
        shutil.copy(os.path.join(SOURCE, 'data/styles/Standard.xsl'), os.path.join(work, 'Styles'))
        shutil.copy(os.path.join(SOURCE, 'data/template/Example.xml'),
                    os.path.join(work, 'Data/Example.xml'))
        page = os.path.join(work, 'out/Example.html')

        def render():
            subprocess.run([worker, '--invoice', os.path.join(work, 'Data/Example.xml'),
                            '--styles', os.path.join(work, 'Styles') + '/',
                            '--output', os.path.join(work, 'out'),
                            '--memory-bytes', str(1 << 30), '--cpu-seconds', '20',
                            '--page-bytes', '50000000'],
                           check=True, stdout=subprocess.DEVNULL)

        def tallyvane():
            render()
            temporary = os.path.join(work, 'out/made.pdf')
            subprocess.run(['/usr/bin/python3', script, '--allow', os.path.join(work, 'Styles'),
                            '--allow', os.path.join(work, 'Signatures'),
                            '--allow', os.path.join(work, 'out'), page, temporary],
                           check=True, stderr=subprocess.DEVNULL)
            os.replace(temporary, os.path.join(work, 'pdf/tallyvane.pdf'))

        def chrome():
            target = os.path.join(work, 'pdf/chromium.pdf')
            subprocess.run([chromium, '--headless', '--no-sandbox', '--no-pdf-header-footer',
                            '--disable-gpu', '--user-data-dir=' + os.path.join(work,
                                                                              'chromium-home'),
                            '--print-to-pdf=' + target, 'file://' + page],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        render()
        times = {'Tallyvane (render + WeasyPrint)': [], 'chromium --print-to-pdf': []}
        for _ in range(args.runs):
            for name, run in zip(times, (tallyvane, chrome)):
                start = time.perf_counter()
                run()
                times[name].append(time.perf_counter() - start)
        for made in ('tallyvane.pdf', 'chromium.pdf'):
            with open(os.path.join(work, 'pdf', made), 'rb') as pdf:
                if not pdf.read(5) == b'%PDF-':
                    sys.exit('%s is not a PDF' % made)
        for name, values in times.items():
            print('%-34s median %.3f s  (%s)' % (name, statistics.median(values),
                                                   ' '.join('%.3f' % v for v in values)))


if __name__ == '__main__':
    main()
