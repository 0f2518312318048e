"""Fills every test template through the workbook layer and reads the outputs back with
programs that share no code with it: openpyxl and xlrd (cells, styles, merges, sizes),
zipfile and olefile (the bytes that must not change), and LibreOffice (every sheet as
CSV, in one start for all outputs).

usage: check_readers.py WORKBOOK_FILL SOURCE_FOLDER WORK_FOLDER
"""
import csv
import glob
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

import olefile
import openpyxl
import xlrd

VALUES = {
    '**元氏名': '佐藤 ',
    '**氏名': '山田 太郎',
    '**〒': '0600001',
    '**住所前': '札幌市中央区',
    '**住所中': '北一条西',
    '**電話': '011 & <1>',
    '**品名1': '  ab  ',
    '**品名2': '',
}

# calc.xls is page sheet "Sheet1" of phonetic.xls saved again by LibreOffice Calc
# (soffice --convert-to xls): its string table has the index record that xlwt leaves out.
# The page sheet's part stands in the middle of page.xlsx, first and last in the others.
TEMPLATES = ['page.xls', 'phonetic.xls', 'calc.xls', 'page.xlsx', 'page-first.xlsx', 'page-last.xlsx']

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def digest(path):
    with open(path, 'rb') as f:
        return hashlib.sha256(f.read()).hexdigest()


def is_page(name):
    return name.lower() == 'sheet1'


# --- .xls ---------------------------------------------------------------------------

def biff_records(data):
    pos = 0
    while pos + 4 <= len(data):
        rtype, size = struct.unpack_from('<HH', data, pos)
        yield rtype, data[pos + 4:pos + 4 + size]
        pos += 4 + size


def without_string_table(data):
    """The records of a Workbook stream without the string table, its continuations and
    its index, each with the number of its substream (0 the globals, 1 the first sheet)."""
    kept = []
    in_table = False
    substream = -1
    depth = 0
    for rtype, body in biff_records(data):
        if rtype == 0x0809:
            depth += 1
            if depth == 1:
                substream += 1
        elif rtype == 0x000A:
            depth -= 1
        if rtype == 0x00FC:
            in_table = True
            continue
        if rtype == 0x003C and in_table:
            continue
        in_table = False
        if rtype == 0x00FF:
            continue
        kept.append((substream, rtype, body))
    return kept


def check_xls(name, template, output):
    book = xlrd.open_workbook(template, formatting_info=True)
    filled = xlrd.open_workbook(output, formatting_info=True)
    check(book.sheet_names() == filled.sheet_names(), f'{name}: sheet names')
    marked = set()
    for before, after in zip(book.sheets(), filled.sheets()):
        where = f'{name}!{before.name}'
        check((before.nrows, before.ncols) == (after.nrows, after.ncols), f'{where}: size')
        check(before.merged_cells == after.merged_cells, f'{where}: merges')
        check({c: i.width for c, i in before.colinfo_map.items()} == {c: i.width for c, i in after.colinfo_map.items()},
              f'{where}: widths')
        check({r: i.height for r, i in before.rowinfo_map.items()} == {r: i.height for r, i in after.rowinfo_map.items()},
              f'{where}: heights')
        for r in range(before.nrows):
            for c in range(before.ncols):
                old, new = before.cell(r, c), after.cell(r, c)
                check(old.xf_index == new.xf_index, f'{where} ({r},{c}): style')
                if is_page(before.name) and old.ctype == xlrd.XL_CELL_TEXT and old.value in VALUES:
                    marked.add(old.value)
                    check(new.ctype == xlrd.XL_CELL_TEXT and new.value == VALUES[old.value],
                          f'{where} ({r},{c}): {new.value!r} for {old.value}')
                else:
                    check((old.ctype, old.value) == (new.ctype, new.value), f'{where} ({r},{c}): {new.value!r} changed')
    check(marked, f'{name}: no marked cells')

    # Streams and class ids as they were; in the Workbook stream only the string table,
    # its index, the sheet and index records' positions and the marked cells differ.
    ole_before, ole_after = olefile.OleFileIO(template), olefile.OleFileIO(output)
    entries = ole_before.listdir(streams=True, storages=True)
    check(sorted(entries) == sorted(ole_after.listdir(streams=True, storages=True)), f'{name}: entries')
    check(ole_before.root.clsid == ole_after.root.clsid, f'{name}: root class id')
    for entry in entries:
        path = '/'.join(entry)
        if ole_before.get_type(path) == olefile.STGTY_STORAGE:
            check(ole_before.getclsid(path) == ole_after.getclsid(path), f'{name}: class id of {path}')
        elif path != 'Workbook':
            check(ole_before.openstream(path).read() == ole_after.openstream(path).read(), f'{name}: stream {path}')
    old_records = without_string_table(ole_before.openstream('Workbook').read())
    new_records = without_string_table(ole_after.openstream('Workbook').read())
    check(len(old_records) == len(new_records), f'{name}: record count')
    for (substream, old_type, old_body), (_, new_type, new_body) in zip(old_records, new_records):
        if old_type != new_type:
            check(False, f'{name}: record 0x{old_type:04X} became 0x{new_type:04X}')
            break
        if old_body == new_body:
            continue
        if old_type == 0x0085:
            check(old_body[4:] == new_body[4:], f'{name}: sheet record beyond its position')
        elif old_type == 0x00FD:
            row, column = struct.unpack_from('<HH', old_body)
            sheet = book.sheet_by_index(substream - 1)
            check(old_body[:6] == new_body[:6] and is_page(sheet.name) and sheet.cell(row, column).value in VALUES,
                  f'{name}: a text cell that was no variable changed')
        elif old_type == 0x020B:
            check(old_body[:12] == new_body[:12], f'{name}: index record beyond its positions')
        else:
            check(False, f'{name}: record 0x{old_type:04X} changed')


# --- .xlsx --------------------------------------------------------------------------

def raw_entries(path):
    """Each entry's local header and stored bytes, with its name, in the order of the file."""
    entries = []
    with open(path, 'rb') as f, zipfile.ZipFile(path) as package:
        for info in package.infolist():
            f.seek(info.header_offset)
            header = f.read(30)
            name_length, extra_length = struct.unpack_from('<HH', header, 26)
            f.seek(info.header_offset + 30 + name_length + extra_length)
            entries.append((info.filename, info.date_time, info.compress_type, info.CRC, f.read(info.compress_size)))
    return entries


def style(cell):
    # A cell inside a merged range has none of its own.
    return None if cell._style is None else tuple(cell._style)


def check_xlsx(name, template, output):
    book = openpyxl.load_workbook(template)
    filled = openpyxl.load_workbook(output)
    check(book.sheetnames == filled.sheetnames, f'{name}: sheet names')
    page_part = None
    for index, (before, after) in enumerate(zip(book.worksheets, filled.worksheets)):
        where = f'{name}!{before.title}'
        if is_page(before.title):
            page_part = f'xl/worksheets/sheet{index + 1}.xml'
        check(str(before.merged_cells) == str(after.merged_cells), f'{where}: merges')
        check({k: d.width for k, d in before.column_dimensions.items()} ==
              {k: d.width for k, d in after.column_dimensions.items()}, f'{where}: widths')
        check({k: d.height for k, d in before.row_dimensions.items()} ==
              {k: d.height for k, d in after.row_dimensions.items()}, f'{where}: heights')
        check(before.dimensions == after.dimensions, f'{where}: used range')
        for row in before.iter_rows():
            for old in row:
                new = after[old.coordinate]
                check(style(old) == style(new), f'{where} {old.coordinate}: style')
                if is_page(before.title) and old.data_type == 's' and old.value in VALUES:
                    expected = VALUES[old.value] or None
                    check(new.value == expected, f'{where} {old.coordinate}: {new.value!r} for {old.value}')
                else:
                    check(old.value == new.value, f'{where} {old.coordinate}: {new.value!r} changed')
    kept_before = [e for e in raw_entries(template) if e[0] != page_part]
    kept_after = [e for e in raw_entries(output) if e[0] != page_part]
    check(kept_before == kept_after, f'{name}: entries other than {page_part} changed')
    check([e[0] for e in raw_entries(template)] == [e[0] for e in raw_entries(output)], f'{name}: entry order')


# --- LibreOffice --------------------------------------------------------------------

def check_libreoffice(outputs, work):
    """Every output converted at once; each page sheet's CSV holds the values where the
    template held their names, every other sheet's CSV what the template's holds."""
    home = tempfile.mkdtemp(prefix='soffice-home-', dir=work)
    folder = os.path.join(work, 'csv')
    os.makedirs(folder)
    env = dict(os.environ, HOME=home)
    result = subprocess.run(
        ['soffice', '--headless', '--convert-to',
         'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1',
         '--outdir', folder] + [path for path, _ in outputs],
        env=env, capture_output=True, text=True, timeout=240)
    check(result.returncode == 0, f'soffice: {result.stderr}')
    for path, template in outputs:
        stem = os.path.splitext(os.path.basename(path))[0]
        if path.endswith('.xlsx'):
            sheets = {ws.title: [[c.value for c in row] for row in ws.iter_rows()]
                      for ws in openpyxl.load_workbook(template).worksheets}
        else:
            book = xlrd.open_workbook(template)
            sheets = {s.name: [s.row_values(r) for r in range(s.nrows)] for s in book.sheets()}
        for sheet, rows in sheets.items():
            files = glob.glob(os.path.join(folder, f'{stem}-{sheet}.csv'))
            check(len(files) == 1, f'LibreOffice: no CSV of {stem}!{sheet}')
            if not files:
                continue
            with open(files[0], encoding='utf-8', newline='') as f:
                got = list(csv.reader(f))
            for r, row in enumerate(rows):
                for c, value in enumerate(row):
                    if not isinstance(value, str) or not value.startswith('**'):
                        continue
                    expected = VALUES.get(value, value) if is_page(sheet) else value
                    shown = got[r][c] if r < len(got) and c < len(got[r]) else ''
                    check(shown == expected, f'LibreOffice {stem}!{sheet} ({r},{c}): {shown!r} for {value!r}')


def main():
    fill, source, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    templates = os.path.join(work, 'templates')
    subprocess.run(['/usr/bin/python3', os.path.join(source, 'make_templates.py'), templates], check=True)
    shutil.copy(os.path.join(source, 'calc.xls'), templates)
    outputs = []
    for name in TEMPLATES:
        template = os.path.join(templates, name)
        before = digest(template)
        folder = os.path.join(work, 'out', name.replace('.', '-'))
        run = subprocess.run([fill, template, folder] + [f'{k}={v}' for k, v in VALUES.items()],
                             capture_output=True, text=True)
        check(run.returncode == 0, f'{name}: fill failed: {run.stderr}')
        check(digest(template) == before, f'{name}: the template changed')
        output = run.stdout.strip()
        if run.returncode != 0 or not os.path.exists(output):
            continue
        # A name of its own for each, so that the CSV files do not meet.
        unique = os.path.join(work, 'out', name.replace('.', '-') + os.path.splitext(name)[1])
        shutil.copy(output, unique)
        outputs.append((unique, template))
        (check_xlsx if name.endswith('.xlsx') else check_xls)(name, template, output)
    check_libreoffice(outputs, work)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
