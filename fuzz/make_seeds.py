#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (fuzz/<area>/corpus/<target>/).

Run from the repository root with a built resource file:
    python3 fuzz/make_seeds.py build/dbg/resources/Jotterine.rsrc
The seeds are small, valid inputs of each reader; the fuzzer mutates from them. The JPEG seeds
are copied from the shipped brushes beside that resource file.
"""
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def put(area, target, name, data):
    folder = os.path.join(ROOT, "fuzz", area, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, depth, colour, rows, interlace=0, extra=b""):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def resource_file(entries):
    """entries: (type, id, name or None, data); the layout the resource store reads."""
    types = []
    for e in entries:
        if e[0] not in types:
            types.append(e[0])
    data = b""
    names = b""
    refs = {t: [] for t in types}
    for t, rid, name, payload in entries:
        offset = len(data)
        data += struct.pack(">I", len(payload)) + payload
        name_offset = -1
        if name is not None:
            name_offset = len(names)
            names += bytes([len(name)]) + name
        refs[t].append(struct.pack(">hhII", rid, name_offset, offset, 0))
    type_list = struct.pack(">H", (len(types) - 1) & 0xFFFF)
    ref_start = 2 + 8 * len(types)
    ref_bytes = b""
    for t in types:
        type_list += t + struct.pack(">HH", len(refs[t]) - 1, ref_start + len(ref_bytes))
        ref_bytes += b"".join(refs[t])
    map_body = type_list + ref_bytes
    map_length = 28 + len(map_body) + len(names)
    header = struct.pack(">IIII", 256, 256 + len(data), len(data), map_length)
    res_map = header + b"\0" * 6 + struct.pack(">HHH", 0, 28, 28 + len(map_body)) + map_body + names
    return header + b"\0" * 240 + data + res_map


def read_resources(path):
    blob = open(path, "rb").read()
    data_off, map_off, _, _ = struct.unpack(">IIII", blob[:16])
    m = blob[map_off:]
    type_list, _ = struct.unpack(">HH", m[24:28])
    count = struct.unpack(">H", m[type_list:type_list + 2])[0] + 1
    out = []
    for t in range(count):
        at = type_list + 2 + 8 * t
        kind, n, ref = struct.unpack(">4sHH", m[at:at + 8])
        for r in range(n + 1):
            rid, _, attr = struct.unpack(">hhI", m[type_list + ref + 12 * r:type_list + ref + 12 * r + 8])
            off = data_off + (attr & 0xFFFFFF)
            size = struct.unpack(">I", blob[off:off + 4])[0]
            out.append((kind, rid, blob[off + 4:off + 4 + size]))
    return out


def pict_v2(frame, body):
    """A version 2 picture: size word, frame, version opcode, extended header, `body`, end."""
    rect = struct.pack(">4h", *frame)
    head = struct.pack(">H", 0) + rect + struct.pack(">HH", 0x0011, 0x02FF)
    head += struct.pack(">HHHII", 0x0C00, 0xFFFE, 0, 0x480000, 0x480000) + rect + bytes(4)
    out = head + body
    if len(out) % 2:
        out += b"\0"
    return out + struct.pack(">H", 0x00FF)


def pict_seeds():
    rect = lambda *r: struct.pack(">4h", *r)
    pixmap = lambda pack, ptype, size, comps, csize: (struct.pack(">HHIII", 0, pack, 0, 0x480000, 0x480000) +
                                                      struct.pack(">HHHHIII", ptype, size, comps, csize, 0, 0, 0))
    # 8-bit indexed, packed rows, three colours.
    table = struct.pack(">IHH", 0, 0, 2) + struct.pack(">4H", 0, 0xFFFF, 0, 0) + \
        struct.pack(">4H", 1, 0, 0xFFFF, 0) + struct.pack(">4H", 2, 0, 0, 0x8000)
    body = struct.pack(">H", 0x0098) + struct.pack(">H", 0x800A) + rect(0, 0, 2, 10) + pixmap(0, 0, 8, 1, 8)
    body += table + rect(0, 0, 2, 10) + rect(0, 0, 2, 10) + struct.pack(">H", 0)
    body += bytes([7, 0xFC, 0, 0xFE, 1, 1, 2, 2, 2, 0xF7, 2])
    put("documents", "pict_decoder_fuzz", "indexed8-10x2.pict", pict_v2((0, 0, 2, 10), body))
    # 32-bit planes packed.
    body = struct.pack(">HI", 0x009A, 0xFF) + struct.pack(">H", 0x800C) + rect(0, 0, 2, 3) + pixmap(4, 16, 32, 3, 8)
    body += rect(0, 0, 2, 3) + rect(0, 1, 2, 4) + struct.pack(">H", 0)
    body += bytes([10, 8, 10, 40, 70, 20, 50, 80, 30, 60, 90, 6, 0xFE, 0xFF, 0xFE, 0, 0xFE, 0x80])
    put("documents", "pict_decoder_fuzz", "direct32-3x2.pict", pict_v2((0, 0, 2, 4), body))
    # 16-bit words packed.
    body = struct.pack(">HI", 0x009A, 0xFF) + struct.pack(">H", 0x8008) + rect(0, 0, 1, 4) + pixmap(0, 16, 16, 3, 5)
    body += rect(0, 0, 1, 4) + rect(0, 0, 1, 4) + struct.pack(">H", 0)
    body += bytes([8, 0xFF, 0x7C, 0, 1, 3, 0xE0, 0, 0x11])
    put("documents", "pict_decoder_fuzz", "direct16-4x1.pict", pict_v2((0, 0, 2, 4), body))
    # Version 1, a one-bit bitmap stored raw, a comment and a clip.
    v1 = struct.pack(">H", 0) + rect(0, 0, 2, 16) + b"\x11\x01" + b"\xa0\x00\x05"
    v1 += b"\x01" + struct.pack(">H", 10) + rect(0, 0, 2, 16)
    v1 += b"\x90" + struct.pack(">H", 2) + rect(0, 0, 2, 16) * 3 + struct.pack(">H", 0) + bytes([0xF0, 0x0F, 0xA5, 0x5A])
    put("documents", "pict_decoder_fuzz", "bitmap1-16x2.pict", v1 + b"\xff")


def riff_record(rows, width, flags, chunks, resources=b"", levels=True, caller36=(0, 0), follows=False,
                version=0x22000, opacity=0):
    """One record of a native document with raw rows: header, level table (document only), a one-entry
    dictionary, the chunk table, the chunks (slot, kind, bytes) and the resource list."""
    base = 64 + (256 if levels else 0)
    slots = max([c[0] for c in chunks] + [0]) + 1
    table_at = base + 4
    at = table_at + 8 * slots
    table = bytearray(8 * slots)
    body = b""
    first = [0, 0, 0]
    for slot, kind, data in chunks:
        struct.pack_into(">HHI", table, 8 * slot, kind, 0, at + len(body))
        if slot < 3:
            first[slot] = at + len(body)
        body += data
    resources_at = at + len(body) if resources else 0
    tail = resources + (struct.pack(">I", 0) if resources else b"")
    length = at + len(body) + len(tail)
    header = struct.pack(">IHHHHHIIIIHHhHHIQII4s", version, rows, width, flags, 7, 256, first[0], first[1], first[2],
                         table_at, opacity, 0, 1, caller36[0], caller36[1], 0, 0, resources_at,
                         length if follows else 0, b"\0\0\0\0")
    out = header + (bytes(range(256)) if levels else b"") + struct.pack(">HH", 0x8000, 0x8001) + bytes(table)
    return out + body + tail


def resource(kind, rid, data):
    return struct.pack(">I4shHIH", 18 + len(data), kind, rid, 18, len(data), 0) + data


def native_document_seeds():
    pixels = lambda n, base: b"".join(struct.pack(">I", base + i) for i in range(n))
    mask = resource(b"MASK", 1, bytes([1, 1]) + struct.pack(">HI", 0x8000, 0xFF0000) + bytes(32) + b"\x04Edge" +
                    bytes(59))
    ipar = bytearray(544)
    struct.pack_into(">H", ipar, 28, 1)
    struct.pack_into(">H", ipar, 30, 0xFFFF)
    ipar[32:38] = b"\x05Layer"
    document = riff_record(2, 3, 0x0003, [(0, 7, pixels(6, 0x80102030)), (3, 8, bytes(range(6)))], mask,
                           follows=True)
    layer = riff_record(2, 2, 0x0111 | 0x0010 | 0x0200, [(0, 7, pixels(4, 0x00405060))],
                        resource(b"IPAR", 0, bytes(ipar)), levels=False, caller36=(1, 1), opacity=0xFFFF)
    put("documents", "native_reader_fuzz", "layered-3x2.riff", document + layer)
    put("documents", "native_reader_fuzz", "plain-3x2.riff",
        riff_record(2, 3, 0x0003, [(0, 7, pixels(6, 0x00102030))]))


def packed_friskets():
    """Packed selection-path blocks as files hold them (every word big-endian)."""
    def words(*ws):
        return struct.pack(">%dI" % len(ws), *ws)
    square = lambda r, extra=0: words(5, r + 28, 0x02000000 | extra, 1, 0xFFFF, 0, 0) + words(
        0, 0, 0xA0000, 0, 0xA0000, 0xA0000, 0, 0xA0000, 0, 0)
    put("selection", "packed_friskets_fuzz", "empty", words(0x515A4B54, 0))
    put("selection", "packed_friskets_fuzz", "square", words(0x515A4B54, 1, 12) + square(12))
    named = words(5, 44, 0x42000000, 1, 0xFFFF, 0, 0) + b"\x02ab\x00" + words(0, 0, 0xA0000, 0, 0xA0000, 0xA0000, 0, 0xA0000, 0, 0)
    put("selection", "packed_friskets_fuzz", "named", words(0x515A4B54, 1, 12) + named)
    group = words(0, 48, 0x30000002, 48, 116, 1, 0xFFFF, 0, 0) + square(48) + square(116, 0x80000000)
    put("selection", "packed_friskets_fuzz", "group", words(0x515A4B54, 1, 12) + group)
    controls = b"".join(words(0, x, y, x, y, x, y) for x, y in [(0, 0), (0xA0000, 0), (0xA0000, 0xA0000), (0, 0xA0000)])
    put("selection", "packed_friskets_fuzz", "control-points",
        words(0x515A4B54, 1, 12) + words(0, 12 + 28 + 112, 0x0E000000, 1, 0xFFFF, 0, 4) + controls)
    put("selection", "packed_friskets_fuzz", "short-header",
        words(0x515A4B54, 1, 12, 4, 24, 0x02000000, 0, 0, 0x50000, 0, 0x50000, 0x50000, 0, 0))


def psd_file(width, height, records=b"", layer_count=0, merged=None):
    """A version-1 RGB file of 8 bits per channel, its layer records given whole, raw merged image."""
    header = b"8BPS" + struct.pack(">H6xHiiHH", 1, 3, height, width, 8, 3)
    info = b""
    if layer_count:
        info = struct.pack(">h", layer_count) + records
        info = struct.pack(">I", len(info)) + info
    layers = struct.pack(">I", len(info)) + info if info else struct.pack(">I", 0)
    pixels = merged if merged is not None else bytes(3 * width * height)
    return header + struct.pack(">I", 0) + struct.pack(">I", 0) + layers + struct.pack(">H", 0) + pixels


def psd_record(top, left, bottom, right, channels=()):
    """A layer record: its rectangle, (id, length) of each channel, no mask, an empty name."""
    out = struct.pack(">iiiiH", top, left, bottom, right, len(channels))
    for cid, length in channels:
        out += struct.pack(">hI", cid, length)
    extra = struct.pack(">II", 0, 0) + b"\0\0\0\0"
    return out + b"8BIMnorm" + bytes([255, 0, 8, 0]) + struct.pack(">I", len(extra)) + extra


def psd_seeds():
    put("documents", "psd_reader_fuzz", "flat-2x2.psd", psd_file(2, 2))
    # One 1 x 1 layer of raw channels over a 2 x 2 page.
    channel = struct.pack(">H", 0) + b"\x80"
    records = psd_record(0, 0, 1, 1, [(0, 3), (1, 3), (2, 3)])
    put("documents", "psd_reader_fuzz", "layer-1x1.psd", psd_file(2, 2, records + channel * 3, 1))
    # A layer whose rectangle reaches past 16-bit sides: once ended the program.
    put("documents", "psd_reader_fuzz", "layer-past-32767.psd",
        psd_file(2, 2, psd_record(32000, 0, 32800, 1), 1))


def user_xml_seeds():
    put("kvcore", "user_xml_fuzz", "prefs.xml",
        b'<?xml version="1.0" encoding="UTF-8" ?>\r\n<preferences><datasource name="brush-size">12.5'
        b'</datasource><!-- a note --><list><listElement>a</listElement></list></preferences>\r\n')
    # Nested far deeper than the program's files: once a stack overflow at every start-up.
    put("kvcore", "user_xml_fuzz", "nested-5000.xml", b"<a>" * 5000 + b"</a>" * 5000)
    put("kvcore", "user_xml_fuzz", "quoted-brackets.xml", b"<a x='>' y=\"/>\"><b/><![CDATA[<c>]]></a>")


# The program's own schema of a book, as a new book gets it.
BOOK_SCHEMA = [
    "create table book_params( revision decimal PRIMARY KEY, height decimal, width decimal, dim_unit decimal,"
    " resolution float, res_unit decimal, cur_page decimal )",
    "create table page_order( page_id decimal )",
    "create table image_data( page_id decimal PRIMARY KEY, riff_blob blob )",
    "create table meta_data( page_id decimal PRIMARY KEY, preview_jpeg_blob blob, height decimal, width decimal,"
    " resolution float )",
]


def book(statements=(), pages=(1,), current=1, page=None, preview=None, schema=BOOK_SCHEMA):
    """A sketchbook file: the four tables, `pages` in that order each holding `page` (a native document)
    and `preview` (a JPEG), then `statements` run on it."""
    import sqlite3
    import tempfile
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "book.scrivelle")
        db = sqlite3.connect(path)
        # Small pages keep the seeds small: the fuzzer mutates every byte of them.
        db.execute("pragma page_size = 512")
        db.execute("pragma auto_vacuum = full")
        for sql in schema:
            db.execute(sql)
        db.execute("insert into book_params values( 0, 6, 8, 0, 72.0, 0, ? )", (current,))
        for key in pages:
            db.execute("insert into page_order values( ? )", (key,))
        for key in sorted(set(pages)):
            if page is not None:
                db.execute("insert into image_data values( ?, ? )", (key, page))
            if preview is not None:
                db.execute("insert into meta_data values( ?, ?, 6, 8, 72.0 )", (key, preview))
        for sql in statements:
            db.execute(sql)
        db.commit()
        db.execute("vacuum")
        db.close()
        return open(path, "rb").read()


def sketchbook_seeds():
    pixels = b"".join(struct.pack(">I", 0x00102030 + i) for i in range(6))
    page = riff_record(2, 3, 0x0003, [(0, 7, pixels)])
    jpeg = os.path.join(ROOT, "fuzz", "documents", "corpus", "jpeg_reader_fuzz", "rgb-8x6.jpg")
    preview = open(jpeg, "rb").read()
    valid = book(pages=(1, 2), page=page, preview=preview)
    put("sketchbook", "sketchbook_file_fuzz", "two-pages.scrivelle", valid)
    put("sketchbook", "sketchbook_file_fuzz", "empty.scrivelle", book(pages=()))
    # SQL a book carries never runs: each is refused, the file left as it is.
    for name, sql in [("trigger", "create trigger wipe after update on book_params begin delete from page_order; end"),
                      ("view", "create view pages as select * from page_order"),
                      ("own-table", "create table notes( y )"),
                      ("own-index", "create index by_page on page_order( page_id )")]:
        put("sketchbook", "sketchbook_file_fuzz", name + ".scrivelle", book([sql], page=page, preview=preview))
    # Set aside and made anew: no database, a missing table, a file cut short.
    put("sketchbook", "sketchbook_file_fuzz", "not-a-book.scrivelle", b"a note, not a book\n")
    put("sketchbook", "sketchbook_file_fuzz", "no-meta-data.scrivelle", book(schema=BOOK_SCHEMA[:3], page=page))
    put("sketchbook", "sketchbook_file_fuzz", "cut-short.scrivelle", valid[:len(valid) // 2])
    # Pages that cannot be read, a current page outside the order, and a long order.
    put("sketchbook", "sketchbook_file_fuzz", "damaged-page.scrivelle", book(page=b"\xde\xad" * 40, preview=b"\xff\xd8"))
    put("sketchbook", "sketchbook_file_fuzz", "current-elsewhere.scrivelle", book(pages=(3, 1), current=9, page=page))
    put("sketchbook", "sketchbook_file_fuzz", "order-1000.scrivelle", book(pages=range(1, 1001)))
    # Columns other than the book's: the order without page ids, texts where numbers belong.
    put("sketchbook", "sketchbook_file_fuzz", "order-without-ids.scrivelle",
        book(pages=(), schema=[BOOK_SCHEMA[0], "create table page_order( x )"] + BOOK_SCHEMA[2:]))
    put("sketchbook", "sketchbook_file_fuzz", "texts.scrivelle",
        book(["insert into page_order values( 'x' )", "update book_params set height = 'tall', cur_page = 'x'"],
             page=page))


def main():
    packed_friskets()
    sketchbook_seeds()
    psd_seeds()
    user_xml_seeds()
    # PNG: truecolour with alpha, palette with transparency, 16-bit grey, interlaced.
    put("platform", "png_fuzz", "rgba-2x2.png", png(2, 2, 8, 6, [b"\xff\0\0\xff\0\xff\0\x80"] * 2))
    put("platform", "png_fuzz", "palette-3x1.png",
        png(3, 1, 8, 3, [b"\0\1\2"], extra=chunk(b"PLTE", b"\xff\0\0\0\xff\0\0\0\xff") + chunk(b"tRNS", b"\x80")))
    put("platform", "png_fuzz", "grey16-2x1.png", png(2, 1, 16, 0, [b"\x12\x34\xff\xff"]))
    put("platform", "png_fuzz", "interlaced-5x5.png", png(5, 5, 8, 2, [bytes(range(15))] * 5, interlace=1))
    # The other colour types and depths, transparency by colour, and chunks the reader passes over.
    put("platform", "png_fuzz", "grey1-9x2.png", png(9, 2, 1, 0, [b"\xa5\x80", b"\x5a\x00"]))
    put("platform", "png_fuzz", "grey4-trns-3x2.png",
        png(3, 2, 4, 0, [b"\x12\x30", b"\xf0\xa0"], extra=chunk(b"tRNS", b"\0\x0f")))
    put("platform", "png_fuzz", "grey-alpha16-2x2.png", png(2, 2, 16, 4, [bytes(range(8)), bytes(range(8, 16))]))
    put("platform", "png_fuzz", "rgb16-trns-2x1.png",
        png(2, 1, 16, 2, [bytes(range(12))], extra=chunk(b"tRNS", bytes(range(6)))))
    put("platform", "png_fuzz", "palette2-interlaced-7x7.png",
        png(7, 7, 2, 3, [b"\x1b\x6c"] * 7, interlace=1,
            extra=chunk(b"PLTE", bytes(range(12))) + chunk(b"tRNS", b"\x00\x80")))
    put("platform", "png_fuzz", "text-chunks-2x2.png",
        png(2, 2, 8, 6, [bytes(8)] * 2,
            extra=chunk(b"tEXt", b"Title\0sample") + chunk(b"zTXt", b"Comment\0\0" + zlib.compress(b"squeezed")) +
            chunk(b"iTXt", b"Author\0\0\0en\0Author\0text") + chunk(b"gAMA", struct.pack(">I", 45455)) +
            chunk(b"pHYs", struct.pack(">IIB", 2835, 2835, 1))))

    # Dialog and alert templates of the program, each with a click and a typed key after it.
    if len(sys.argv) > 1:
        for kind, rid, payload in read_resources(sys.argv[1]):
            if kind in (b"DLOG", b"ALRT"):
                events = b"\0\0\x40\0\x20" + b"\1\0\x41\0\x41" + b"\1\0\x0d\0\x0d"
                put("platform", "dialog_template_fuzz", "%s-%d" % (kind.decode().strip(), rid),
                    struct.pack(">H", len(payload)) + payload + events)

    native_document_seeds()

    # Settings files: empty, with records of the right and of wrong sizes, with a duplicate.
    put("app", "settings_fuzz", "empty.rsrc", resource_file([]))
    records = [(b"TSRP", 2, None, bytes([9]) + bytes(707)), (b"PLIB", 2, None, bytes(7 * 514)),
               (b"SHPF", 1, None, bytes(62)), (b"PSTS", 1, None, bytes(16)),
               (b"UNPR", 0, b"Undo Max Level", b"\x10")]
    put("app", "settings_fuzz", "records.rsrc", resource_file(records))
    put("app", "settings_fuzz", "wrong-sizes.rsrc",
        resource_file([(b"TSRP", 2, None, b"\x09\0"), (b"SHPF", 1, None, bytes(70)), (b"UNPR", 0, None, b"")]))
    put("app", "settings_fuzz", "duplicate.rsrc",
        resource_file([(b"UNPR", 0, None, b"\x04"), (b"UNPR", 0, None, b"\x08")]))
    put("kvcore", "resource_map_fuzz", "records.rsrc", resource_file(records))
    put("kvcore", "be_stream_fuzz", "words", bytes(range(64)))

    # String tables.
    put("framework", "string_table_fuzz", "menus.xml",
        b'<?xml version="1.0" encoding="UTF-8"?>\n<strings>\n  <category key="Menus"/>\n'
        b'  <string key="Open" value="&amp;Open\xe2\x80\xa6"/>\n  <string key="Quit" value="Quit" os="mac"/>\n'
        b'  <string key="Quit" value="E&amp;xit"/>\n  <category key="Alerts"/>\n'
        b'  <string key="1_6" value="Cannot open \xe2\x80\x9c^3\xe2\x80\x9d." target="Other"/>\n</strings>\n')
    put("framework", "string_table_fuzz", "entities.xml",
        b'<!DOCTYPE s [<!ENTITY a "aaaa">]><s><category key="Menus"/><string key="Open" value="&a;&#x1F3A8;"/></s>')

    # Path and localized names.
    put("app", "path_names_fuzz", "ascii", b"/tmp/picture.jot")
    put("app", "path_names_fuzz", "latin", "/tmp/Bilder \u00fc/\u00e9t\u00e9".encode())
    put("app", "path_names_fuzz", "resource", b"MenuStrings.xml/../x")
    put("app", "path_names_fuzz", "wide", "/\u65e5\u672c/\U0001F3A8".encode("utf-32-be"))

    # Pictures.
    pict_seeds()

    # Category data files: as the program writes them, with an empty value, and with other elements.
    put("brushlibrary", "category_data_fuzz", "written.xml",
        b'<?xml version="1.0"?>\n<!-- Tessary 9 Brush Category Data -->\n<tessary-brush-category-data>\n'
        b'\t<status-parameters\n\t\tcurrent-variant="fagdgfgogdgjgm">\n\t</status-parameters>\n'
        b'</tessary-brush-category-data>\n')
    put("brushlibrary", "category_data_fuzz", "empty-value.xml",
        b'<tessary-brush-category-data><status-parameters current-variant=""/></tessary-brush-category-data>')
    put("brushlibrary", "category_data_fuzz", "others.xml",
        b'<tessary-brush-category-data><other a="b"><status-parameters current-variant="gb"/></other>'
        b'<status-parameters x="y" current-variant="gc"/></tessary-brush-category-data>')

    # XPath expressions of the kinds the preferences ask.
    for name, expression in [("by-name", b"/preferences/datasource[@name='paper grain']"),
                             ("list", b"/preferences/datasource[@name='recent']/listElement[2]/text()"),
                             ("count", b"count(//datasource[@type='float']) + 1 div 2"),
                             ("functions", b"concat(name(/*), substring-before('a-b', '-'), string-length('xyz'))"),
                             ("axes", b"//group/datasource[position() = last()]/preceding-sibling::*[1]/@name"),
                             ("union", b"(//listElement | //separator)[not(text())] | //comment()")]:
        put("kvcore", "xpath_fuzz", name, expression)

    # JPEG pictures: the shipped brushes' category icon and captured-dab pen picture, from the
    # resource folder beside the resource file named.
    if len(sys.argv) > 1:
        brushes = os.path.join(os.path.dirname(sys.argv[1]), "Brushes", "Brushes")
        for name, path in [("icon.jpg", "Scrivelle.jpg"), ("pen-picture.jpg", os.path.join("Scrivelle", "Acrylic.jpg"))]:
            if os.path.exists(os.path.join(brushes, path)):
                put("brushlibrary", "pen_picture_fuzz", name, open(os.path.join(brushes, path), "rb").read())


if __name__ == "__main__":
    main()
