#!/usr/bin/env python3
"""new_book_image.py FILE: makes an empty book at FILE with SQLite, by the statements of
SketchbookSQLiteIO::createTables, and prints its bytes as the spans of NewBookImage.cpp (the
parts that are not zeros) and where the settings row's values lie."""
import sqlite3, struct, sys, os
# Stand-in values whose encodings are fixed width (32-bit integers, a 64-bit real), to be
# overwritten with the defaults of the book at hand.
STAND_IN = (0x11000011, 0x11000012, 0x11000013, 0.123456789, 0x11000014)
path = sys.argv[1]
if os.path.exists(path): os.remove(path)
db = sqlite3.connect(path, isolation_level=None)
db.execute("begin transaction;")
db.execute("create table book_params( revision decimal PRIMARY KEY, height decimal, width decimal, dim_unit "
           "decimal, resolution float, res_unit decimal, cur_page decimal );")
db.execute("insert into book_params values( 0, ?, ?, ?, ?, ?, 0 );", STAND_IN)
db.execute("create table page_order( page_id decimal );")
db.execute("create table image_data( page_id decimal PRIMARY KEY, riff_blob blob );")
db.execute("create table meta_data( page_id decimal PRIMARY KEY, preview_jpeg_blob blob, height decimal, width "
           "decimal, resolution float );")
db.execute("commit transaction;")
db.close()
d = open(path, 'rb').read()
spans = []
for p in range(len(d) // 4096):
    base = p * 4096
    cur = []
    for i in range(4096):
        if d[base + i]:
            if cur and i - cur[-1][1] <= 16: cur[-1][1] = i + 1
            else: cur.append([i, i + 1])
    spans += [(base + a, d[base + a:base + b]) for a, b in cur]
def lit(bs):
    out, line = [], ''
    for c in bs:
        ch = chr(c)
        if 32 <= c < 127 and ch not in '"\\?': s = ch
        else: s = '\\%03o' % c
        if len(line) + len(s) > 96:
            out.append('"' + line + '"'); line = ''
        line += s
    out.append('"' + line + '"')
    return out
print(f"// {len(d)} bytes, {len(spans)} spans")
for at, bs in spans:
    body = lit(bs)
    print(f"    {{{at}, std::string_view({body[0]}")
    for l in body[1:]: print(f"                          {l}")
    print(f"                          , {len(bs)})}},")
o = {n: d.find(struct.pack('>i', v)) for n, v in zip(('height', 'width', 'dim', 'resu'), (STAND_IN[0], STAND_IN[1], STAND_IN[2], STAND_IN[4]))}
o['res'] = d.find(struct.pack('>d', STAND_IN[3]))
print(o)
