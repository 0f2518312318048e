"""Makes the hostile templates of the workbook's limit tests into the folder given.

Each is small on disk and made to cost far more than its size when read without care:
entries whose stated size lies, a deflate stream of zeros, elements or storages nested
past any real workbook, a string table of millions of items, streams that all claim the
same sectors. The packages and compound files are written byte by byte here, so that
every size and link they state is the one chosen.
"""
import os
import struct
import sys
import zlib

import xlwt

# --- .xlsx --------------------------------------------------------------------------

MAIN = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
RELS = 'http://schemas.openxmlformats.org/package/2006/relationships'
OFFICE = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '<Override PartName="/xl/worksheets/sheet1.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '<Override PartName="/xl/sharedStrings.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
    '</Types>')
ROOT_RELS = (f'<Relationships xmlns="{RELS}"><Relationship Id="rId1" Type="{OFFICE}/officeDocument" '
             'Target="xl/workbook.xml"/></Relationships>')
WORKBOOK = (f'<workbook xmlns="{MAIN}" xmlns:r="{OFFICE}"><sheets>'
            '<sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
WORKBOOK_RELS = (f'<Relationships xmlns="{RELS}">'
                 f'<Relationship Id="rId1" Type="{OFFICE}/worksheet" Target="worksheets/sheet1.xml"/>'
                 f'<Relationship Id="rId2" Type="{OFFICE}/sharedStrings" Target="sharedStrings.xml"/>'
                 '</Relationships>')

# Cell A1 holds the first shared string, B1 the last, C1 an inline marker.
PLAIN_CELLS = ('<c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>{last}</v></c>'
               '<c r="C1" t="inlineStr"><is><t>**電話</t></is></c>')


def join(pieces):
    return b''.join(p.encode('utf-8') if isinstance(p, str) else p for p in pieces)


def sheet(*cells):
    """A page sheet of one row holding the cells given, texts or bytes."""
    return join(['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n',
                 f'<worksheet xmlns="{MAIN}"><sheetData><row r="1">', *cells, '</row></sheetData></worksheet>'])


def shared_strings(items, count=None):
    """The shared strings part of the items given, texts or bytes; `count` when some of
    them hold more than one item."""
    count = len(items) if count is None else count
    return join([f'<sst xmlns="{MAIN}" count="{count}" uniqueCount="{count}">', *items, '</sst>'])


def deflate(data):
    compressor = zlib.compressobj(6, zlib.DEFLATED, -15)
    return compressor.compress(data) + compressor.flush()


def zeros_deflated(size):
    """A raw deflate stream of `size` zero bytes, made of one flushed block of a megabyte
    of zeros repeated (each block starts afresh) and a last empty block."""
    block = 1 << 20
    assert size % block == 0
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    chunk = compressor.compress(bytes(block)) + compressor.flush(zlib.Z_FULL_FLUSH)
    return chunk * (size // block) + b'\x03\x00'


def entry(name, data, stated=None, compressed=None):
    """A deflated entry; `stated` is the size its headers give, `compressed` its stream
    when that is not the deflate of `data`."""
    if isinstance(data, str):
        data = data.encode('utf-8')
    stream = deflate(data) if compressed is None else compressed
    return name, stream, zlib.crc32(data), len(data) if stated is None else stated


def package(entries):
    """A zip of deflated entries in the order given, with the sizes they state."""
    out = bytearray()
    central = bytearray()
    for name, stream, crc, stated in entries:
        raw = name.encode('utf-8')
        central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014B50, 20, 20, 0, 8, 0, 0x21, crc, len(stream), stated,
                               len(raw), 0, 0, 0, 0, 0, len(out)) + raw
        out += struct.pack('<IHHHHHIIIHH', 0x04034B50, 20, 0, 8, 0, 0x21, crc, len(stream), stated, len(raw), 0)
        out += raw + stream
    end = struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, len(entries), len(entries), len(central), len(out), 0)
    return bytes(out + central + end)


def xlsx(sheet_entry, strings_entry):
    return package([entry('[Content_Types].xml', CONTENT_TYPES), entry('_rels/.rels', ROOT_RELS),
                    entry('xl/workbook.xml', WORKBOOK), entry('xl/_rels/workbook.xml.rels', WORKBOOK_RELS),
                    strings_entry, sheet_entry])


STRINGS = entry('xl/sharedStrings.xml', shared_strings(['<si><t>**氏名</t></si>', '<si><t>**〒</t></si>']))
PLAIN = sheet(PLAIN_CELLS.format(last=1))
# 2 000 000 elements nested in one another.
NEST = b'<a>' * 2000000 + b'</a>' * 2000000


def bomb(stated):
    """2.5 MB of deflate that inflate to 2.6 GB of zeros, as the page sheet stating `stated`."""
    return xlsx(entry('xl/worksheets/sheet1.xml', b'', stated=stated, compressed=zeros_deflated(2600 << 20)), STRINGS)


def many_strings():
    """5 000 000 shared strings, the first and the last of them markers."""
    items = ['<si><t>**氏名</t></si>', b'<si><t/></si>' * 4999998, '<si><t>**〒</t></si>']
    return xlsx(entry('xl/worksheets/sheet1.xml', sheet(PLAIN_CELLS.format(last=4999999))),
                entry('xl/sharedStrings.xml', shared_strings(items, count=5000000)))


def many_cells():
    """1 000 000 cells that all show one shared string of a megabyte, and a marker."""
    items = ['<si><t>' + 'x' * (1 << 20) + '</t></si>', '<si><t>**氏名</t></si>', '<si><t>**〒</t></si>']
    cells = ['<c r="A1" t="s"><v>1</v></c><c r="B1" t="s"><v>2</v></c>', b'<c t="s"><v>0</v></c>' * 1000000]
    return xlsx(entry('xl/worksheets/sheet1.xml', sheet(*cells)), entry('xl/sharedStrings.xml', shared_strings(items)))


XLSX = {
    'plain.xlsx': lambda: xlsx(entry('xl/worksheets/sheet1.xml', PLAIN), STRINGS),
    # The page sheet's entry states 4 GB.
    'stated-4gb.xlsx': lambda: xlsx(entry('xl/worksheets/sheet1.xml', PLAIN, stated=0xFFFFFFF0), STRINGS),
    'bomb.xlsx': lambda: bomb(2600 << 20),
    'bomb-understated.xlsx': lambda: bomb(4096),
    # The nest inside a marked cell, and inside a shared string.
    'deep-cell.xlsx': lambda: xlsx(
        entry('xl/worksheets/sheet1.xml', sheet('<c r="A1" t="inlineStr"><is><t>**氏名</t>', NEST, '</is></c>')), STRINGS),
    'deep-strings.xlsx': lambda: xlsx(entry('xl/worksheets/sheet1.xml', PLAIN),
                                      entry('xl/sharedStrings.xml', shared_strings(['<si><t>**氏名</t>', NEST, '</si>'], 1))),
    'many-strings.xlsx': many_strings,
    'many-cells.xlsx': many_cells,
    # One shared string of 5 MB: longer than any cell can hold.
    'long-string.xlsx': lambda: xlsx(entry('xl/worksheets/sheet1.xml', PLAIN), entry(
        'xl/sharedStrings.xml', shared_strings(['<si><t>**氏名</t></si>', '<si><t>' + 'x' * (5 << 20) + '</t></si>']))),
}


# --- .xls ---------------------------------------------------------------------------

NONE = 0xFFFFFFFF
END = 0xFFFFFFFE
FAT_SECTOR = 0xFFFFFFFD
STORAGE, STREAM, ROOT = 1, 2, 5


def sectors(size):
    return (size + 511) // 512


def compound(entries):
    """A compound file of 512-byte sectors whose directory holds `entries`, each
    (name, kind, left, right, child, data): data are a stream's bytes (at least 4096, so
    that they lie in sectors of their own, or none), None for a storage, or the text
    'directory' for a stream that claims the directory's own sectors as its bytes."""
    count = sectors(len(entries) * 128)
    data = sum(sectors(len(e[5])) for e in entries if isinstance(e[5], bytes))
    fat_count = 1
    while fat_count * 128 < fat_count + count + data:
        fat_count += 1
    assert fat_count <= 109
    fat = [FAT_SECTOR] * fat_count + list(range(fat_count + 1, fat_count + count)) + [END]
    body = bytearray()
    directory = bytearray()
    for name, kind, left, right, child, content in entries:
        start, size = END, 0
        if content == 'directory':
            start, size = fat_count, count * 512
        elif content:
            assert len(content) >= 4096
            start, size = len(fat), len(content)
            fat += list(range(start + 1, start + sectors(size))) + [END]
            body += content.ljust(sectors(size) * 512, b'\0')
        raw = name.encode('utf-16-le') + b'\0\0'
        links = [NONE if link is None else link for link in (left, right, child)]
        directory += (raw.ljust(64, b'\0') + struct.pack('<HBB3I16sI16xII', len(raw), kind, 1, *links, bytes(16), 0,
                                                          start, size)).ljust(128, b'\0')
    fat += [NONE] * (fat_count * 128 - len(fat))
    header = struct.pack('<8s16sHHHHH6sIIIIIIIII', b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1', bytes(16), 0x3E, 3, 0xFFFE,
                         9, 6, bytes(6), 0, fat_count, fat_count, 0, 4096, END, 0, END, 0)
    header += struct.pack('<109I', *(list(range(fat_count)) + [NONE] * (109 - fat_count)))
    return header + struct.pack(f'<{len(fat)}I', *fat) + bytes(directory.ljust(count * 512, b'\0')) + bytes(body)


def workbook_stream():
    book = xlwt.Workbook(encoding='utf-8')
    sheet1 = book.add_sheet('sheet1')
    sheet1.write(0, 0, '**氏名')
    sheet1.write(1, 0, '**〒')
    return book.get_biff_data().ljust(4096, b'\0')


def nested(depth):
    """The Workbook stream beside a storage that holds a storage ... `depth` deep."""
    entries = [('Root Entry', ROOT, None, None, 1, None), ('Workbook', STREAM, None, 2, None, workbook_stream())]
    for level in range(depth):
        inner = 3 + level if level + 1 < depth else None
        entries.append((f'S{level}', STORAGE, None, None, inner, None))
    return compound(entries)


def chain(count):
    """`count` empty streams in the root, each the right sibling of the one before, the
    Workbook stream last."""
    entries = [('Root Entry', ROOT, None, None, 1, None)]
    entries += [(f'T{i}', STREAM, None, i + 2, None, b'') for i in range(count)]
    entries.append(('Workbook', STREAM, None, None, None, workbook_stream()))
    return compound(entries)


def shared_sectors(count):
    """The Workbook stream and `count` streams that each claim the directory's sectors,
    some 128 bytes times `count`, as their bytes."""
    entries = [('Root Entry', ROOT, None, None, 1, None), ('Workbook', STREAM, None, 2, None, workbook_stream())]
    entries += [(f'D{i}', STREAM, None, i + 3 if i + 1 < count else None, None, 'directory') for i in range(count)]
    return compound(entries)


XLS = {
    'nested-64.xls': lambda: nested(64),
    'nested-65.xls': lambda: nested(65),
    'nested-40000.xls': lambda: nested(40000),
    'chain-40000.xls': lambda: chain(40000),
    # 4 000 streams of 512 KB each: 2 GB from a file of half a megabyte.
    'shared-sectors.xls': lambda: shared_sectors(4000),
}


if __name__ == '__main__':
    target = sys.argv[1]
    os.makedirs(target, exist_ok=True)
    makers = dict(XLSX, **XLS)
    for name in sys.argv[2:] or makers:
        with open(os.path.join(target, name), 'wb') as f:
            f.write(makers[name]())
