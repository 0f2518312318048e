"""Makes the spreadsheet templates of the workbook tests into the folder given.

.xls templates come from xlwt, .xlsx templates from openpyxl; what those libraries
cannot write (a phonetic guide, an encrypted or Excel 95 file) is patched into
their bytes afterwards.
"""
import io
import os
import re
import struct
import sys
import zipfile

import openpyxl
import xlwt
from openpyxl.styles import Font, PatternFill
from xlwt import CompoundDoc

# The characters of the filler string that puts the marker after it across the end of
# the first string-table record: 8 bytes of counts, the filler (3 + n bytes) and the
# marker's header with its first character (5 bytes) leave room for exactly one more
# character before 8224.
FILLER_LENGTH = 8224 - 8 - 3 - 5 - 2


def records(data):
    pos = 0
    while pos + 4 <= len(data):
        rtype, size = struct.unpack_from('<HH', data, pos)
        yield pos, rtype, size
        pos += 4 + size


def patch_sheet_positions(data, after, growth):
    """Adds `growth` to every sheet record's substream position past `after`."""
    data = bytearray(data)
    for pos, rtype, size in records(bytes(data)):
        if rtype == 0x0085:
            (where,) = struct.unpack_from('<I', data, pos + 4)
            if where > after:
                struct.pack_into('<I', data, pos + 4, where + growth)
        if rtype == 0x000A:
            break
    return bytes(data)


def add_index(biff):
    """Puts an index record into the first sheet, as Excel writes one: after the sheet's
    first record; xlwt writes no default column width record, so it points at the
    dimensions record instead."""
    sheets = [struct.unpack_from('<I', biff, pos + 4)[0] for pos, rtype, _ in records(biff) if rtype == 0x0085]
    start = sheets[0]
    bof_end = start + 4 + struct.unpack_from('<H', biff, start + 2)[0]
    width = next(pos for pos, rtype, _ in records(biff[start:]) if rtype == 0x0200) + start
    index = struct.pack('<HHIIII', 0x020B, 16, 0, 0, 32, width + 20)
    biff = biff[:bof_end] + index + biff[bof_end:]
    return patch_sheet_positions(biff, start, len(index))


def save_xls(biff, path):
    with open(path, 'wb') as f:
        CompoundDoc.XlsDoc().save(f, biff)


def page_sheet_xls(book, name, filler):
    bold = xlwt.easyxf('font: bold on; pattern: pattern solid, fore_colour yellow')
    boxed = xlwt.easyxf('borders: left thin, right thin, top thin, bottom thin')
    sheet = book.add_sheet(name)
    if filler:
        sheet.write(30, 0, 'f' * FILLER_LENGTH)
        sheet.write(31, 0, '**住所中', boxed)
    sheet.write(0, 0, '**元氏名', bold)
    sheet.write(0, 1, '**氏名', boxed)
    sheet.write(4, 1, '**氏名')
    sheet.write(0, 2, '**氏名1')
    sheet.write(1, 2, 'x**氏名')
    sheet.write(2, 2, '**氏名 ')
    sheet.write(3, 2, '＊＊氏名')
    sheet.write(1, 0, '**〒')
    sheet.write(2, 0, 600001)
    red = xlwt.Font()
    red.colour_index = 2
    plain = xlwt.Font()
    sheet.write_rich_text(3, 0, [('**', red), ('住所前', plain)], boxed)
    sheet.write(5, 0, '**品名1')
    sheet.write(6, 0, '**品名2', bold)
    sheet.write(7, 0, ' ')
    sheet.write_merge(0, 1, 4, 5, '見出し', boxed)
    sheet.write(8, 0, xlwt.Formula('1+2'))
    sheet.col(0).width = 6000
    sheet.col(1).width = 4000
    sheet.row(3).height_mismatch = True
    sheet.row(3).height = 600
    return sheet


def make_xls(folder):
    # The page sheet in capitals, a marker across a continuation record, a second sheet.
    book = xlwt.Workbook(encoding='utf-8')
    page_sheet_xls(book, 'SHEET1', filler=True)
    other = book.add_sheet('Other')
    other.write(0, 0, '**氏名')
    other.write(1, 0, 'ほか')
    save_xls(add_index(book.get_biff_data()), os.path.join(folder, 'page.xls'))

    # A phonetic guide on the telephone marker, the last string of a one-record table.
    book = xlwt.Workbook(encoding='utf-8')
    sheet = page_sheet_xls(book, 'Sheet1', filler=False)
    sheet.write(9, 0, '**電話')
    biff = book.get_biff_data()
    marker = struct.pack('<HB', 4, 1) + '**電話'.encode('utf-16-le')
    phonetic = 'デンワ'.encode('utf-16-le')
    body = struct.pack('<HH', 0, 0) + struct.pack('<HHH', 1, 3, 3) + phonetic + struct.pack('<HHH', 0, 2, 2)
    ext_rst = struct.pack('<HH', 1, len(body)) + body
    patched = struct.pack('<HBI', 4, 0x05, len(ext_rst)) + '**電話'.encode('utf-16-le') + ext_rst
    for pos, rtype, size in records(biff):
        if rtype == 0x00FC:
            end = pos + 4 + size
            assert biff[end - len(marker):end] == marker, 'the marker is not the last string'
            growth = len(patched) - len(marker)
            biff = biff[:pos + 2] + struct.pack('<H', size + growth) + biff[pos + 4:end - len(marker)] + patched + biff[end:]
            biff = patch_sheet_positions(biff, pos, growth)
            break
    save_xls(biff, os.path.join(folder, 'phonetic.xls'))

    # No sheet of the page sheet's name.
    book = xlwt.Workbook(encoding='utf-8')
    book.add_sheet('Data').write(0, 0, '**氏名')
    save_xls(book.get_biff_data(), os.path.join(folder, 'nosheet.xls'))

    # An encrypted workbook: a file-password record after the first record.
    book = xlwt.Workbook(encoding='utf-8')
    book.add_sheet('sheet1').write(0, 0, '**氏名')
    biff = book.get_biff_data()
    filepass = struct.pack('<HH', 0x002F, 54) + struct.pack('<HHH', 1, 1, 1) + bytes(48)
    bof_end = 4 + struct.unpack_from('<H', biff, 2)[0]
    biff = biff[:bof_end] + filepass + biff[bof_end:]
    biff = patch_sheet_positions(biff, 0, len(filepass))
    save_xls(biff, os.path.join(folder, 'encrypted.xls'))

    # An Excel 95 file: its stream is named "Book".
    out = io.BytesIO()
    CompoundDoc.XlsDoc().save(out, book.get_biff_data())
    data = out.getvalue()
    name = 'Workbook'.encode('utf-16-le')
    at = data.index(name)
    data = data[:at] + 'Book'.encode('utf-16-le').ljust(len(name), b'\0') + data[at + len(name):]
    data = data[:at + 64] + struct.pack('<H', 10) + data[at + 66:]
    with open(os.path.join(folder, 'excel95.xls'), 'wb') as f:
        f.write(data)


SHARED_STRINGS_RELATIONSHIP = (
    b'<Relationship Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" '
    b'Target="sharedStrings.xml" Id="rIdStrings"/>')
SHARED_STRINGS_TYPE = (
    b'<Override PartName="/xl/sharedStrings.xml" '
    b'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>')


def shared_page_strings(sheet):
    """The page sheet with its text cells in a shared strings part, as Excel writes them
    (openpyxl writes them inline), but for "**品名1", which stays inline; and that part."""
    items = []

    def share(match):
        attributes, text = match.group(1), match.group(3)
        if text == '**&#21697;&#21517;1':
            return match.group(0)
        text = re.sub(r'&#(\d+);', lambda m: chr(int(m.group(1))), text)
        items.append(f'<si><t{match.group(2) or ""}>{text}</t></si>')
        return f'<c {attributes} t="s"><v>{len(items) - 1}</v></c>'

    sheet = re.sub(r'<c ([^>]*) t="inlineStr"><is><t( [^>]*)?>(.*?)</t></is></c>', share, sheet)
    strings = ('<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
               f'count="{len(items)}" uniqueCount="{len(items)}">' + ''.join(items) + '</sst>')
    return sheet.encode('utf-8'), strings


def make_xlsx(folder):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = 'Sheet1'
    bold = Font(bold=True)
    fill = PatternFill('solid', fgColor='FFFF00')
    sheet['A1'] = '**元氏名'
    sheet['A1'].font = bold
    sheet['A1'].fill = fill
    sheet['B1'] = '**氏名'
    sheet['B5'] = '**氏名'
    sheet['C1'] = '**氏名1'
    sheet['C2'] = 'x**氏名'
    sheet['C3'] = '**氏名 '
    sheet['C4'] = '＊＊氏名'
    sheet['A2'] = '**〒'
    sheet['A3'] = 600001
    sheet['A4'] = '**住所前'
    sheet['A5'] = '**電話'
    sheet['A6'] = '**品名1'
    sheet['A7'] = '**品名2'
    sheet['A7'].font = bold
    sheet['A8'] = ' '
    sheet['A9'] = '=1+2'
    sheet['E1'] = '見出し'
    sheet.merge_cells('E1:F2')
    sheet.column_dimensions['A'].width = 30
    sheet.row_dimensions[4].height = 30
    other = book.create_sheet('Other')
    other['A1'] = '**氏名'
    other['A2'] = 'ほか'
    plain = io.BytesIO()
    book.save(plain)

    # The address marker as two formatting runs with a phonetic guide, the telephone
    # marker with a phonetic guide alone.
    patches = {
        '<si><t>**住所前</t></si>':
            '<si><r><rPr><b/></rPr><t>**</t></r><r><t>住所前</t></r>'
            '<rPh sb="2" eb="5"><t>ジュウショマエ</t></rPh><phoneticPr fontId="1"/></si>',
        '<si><t>**電話</t></si>':
            '<si><t>**電話</t><rPh sb="2" eb="4"><t>デンワ</t></rPh><phoneticPr fontId="1"/></si>',
    }
    source = zipfile.ZipFile(plain)
    entries = []
    for info in source.infolist():
        data = source.read(info.filename)
        if info.filename == 'xl/worksheets/sheet1.xml':
            data, strings = shared_page_strings(data.decode('utf-8'))
            for old, new in patches.items():
                assert old in strings, old
                strings = strings.replace(old, new)
            entries.append((zipfile.ZipInfo('xl/sharedStrings.xml', info.date_time), strings.encode('utf-8')))
        elif info.filename == 'xl/_rels/workbook.xml.rels':
            data = data.replace(b'</Relationships>', SHARED_STRINGS_RELATIONSHIP + b'</Relationships>')
        elif info.filename == '[Content_Types].xml':
            data = data.replace(b'</Types>', SHARED_STRINGS_TYPE + b'</Types>')
        entries.append((info, data))
    # openpyxl puts the page sheet's part in the middle of the package; a zip tool that
    # stores the names in order puts it first, or (a workbook of one sheet) last.
    page = next(e for e in entries if e[0].filename == 'xl/worksheets/sheet1.xml')
    rest = [e for e in entries if e is not page]
    for name, order in (('page.xlsx', entries), ('page-first.xlsx', [page] + rest), ('page-last.xlsx', rest + [page])):
        with zipfile.ZipFile(os.path.join(folder, name), 'w', zipfile.ZIP_DEFLATED) as target:
            for info, data in order:
                target.writestr(info, data)

    book = openpyxl.Workbook()
    book.active.title = 'Data'
    book.active['A1'] = '**氏名'
    book.save(os.path.join(folder, 'nosheet.xlsx'))

    # Files that are not what their names say.
    with open(os.path.join(folder, 'page.xls'), 'rb') as f:
        xls = f.read()
    with open(os.path.join(folder, 'binary.xlsx'), 'wb') as f:
        f.write(xls)
    with open(os.path.join(folder, 'zip.xls'), 'wb') as f:
        f.write(plain.getvalue())
    with open(os.path.join(folder, 'text.xlsx'), 'w') as f:
        f.write('**氏名\n')


if __name__ == '__main__':
    target = sys.argv[1]
    os.makedirs(target, exist_ok=True)
    make_xls(target)
    make_xlsx(target)
