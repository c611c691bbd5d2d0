"""The documents that are measured. Each is the same from run to run."""

import random
import zipfile

WORDS = """the of and a to in is was that it for on with as at by from they we had not but tide
harbour morning light water keeper island weather boats returned slowly northern evening, stones.
remembered lantern across between against nothing, afterwards. channel fishermen's""".split()
RUNS_IN_PARAGRAPH, WORDS_IN_RUN = 5, 12
HEADING_EVERY, LIST_EVERY, FOOTNOTE_EVERY, TABLE_EVERY = 20, 50, 100, 200
NEW_STYLE_EVERY = 20
LIST_ITEMS, TABLE_ROWS, TABLE_COLUMNS, SHEET_COLUMNS = 3, 4, 3, 20
EMPHASES = [("**", 'fo:font-weight="bold"'), ("*", 'fo:font-style="italic"')]

OASIS = "urn:oasis:names:tc:opendocument:xmlns"
NAMESPACES = " ".join(
    [f'xmlns:{name}="{OASIS}:{name}:1.0"' for name in ("office", "style", "table", "text")]
    + [f'xmlns:fo="{OASIS}:xsl-fo-compatible:1.0" xmlns:xlink="http://www.w3.org/1999/xlink"'])


def element(name, content="", attributes=""):
    return f"<{name}{' ' if attributes else ''}{attributes}>{content}</{name}>"


def paragraph(content):
    return element("text:p", content)


def footnote(number, text):
    content = element("text:note-citation", number) + element("text:note-body", paragraph(text))
    return element("text:note", content, f'text:id="n{number}" text:note-class="footnote"')


def cell(text, attributes='office:value-type="string"'):
    return element("table:table-cell", paragraph(text), attributes)


def table(rows, columns):
    head = element("table:table-column", "", f'table:number-columns-repeated="{columns}"')
    body = "".join(element("table:table-row", "".join(row)) for row in rows)
    return element("table:table", head + body)


def write_package(path, kind, body, styles=""):
    content = element("office:automatic-styles", styles)
    content += element("office:body", element(f"office:{kind}", "".join(body)))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("mimetype", f"application/vnd.oasis.opendocument.{kind}",
                         zipfile.ZIP_STORED)
        package.writestr("content.xml", element("office:document-content", content, NAMESPACES))
    return path


class Prose(random.Random):
    def words(self, count):
        return " ".join(self.choices(WORDS, k=count))


def text_style(number):
    """Bold or italic. Those after the first two have a colour of their own as well."""
    properties = EMPHASES[number % len(EMPHASES)][1]
    if number >= len(EMPHASES):
        properties += f' fo:color="#{number:06x}"'
    return element("style:style", element("style:text-properties", "", properties),
                   f'style:name="T{number}" style:family="text"')


def book_blocks(paragraphs, styles):
    """Gives each block of the book twice: as XML and as Markdown."""
    prose = Prose(0)
    for number in range(paragraphs):
        if number % HEADING_EVERY == 0:
            title = prose.words(4)
            yield element("text:h", title, 'text:outline-level="1"'), f"# {title}"

        runs = [prose.words(WORDS_IN_RUN) for _ in range(RUNS_IN_PARAGRAPH)]
        xml, markdown = runs.copy(), runs.copy()
        stressed, style = prose.randrange(RUNS_IN_PARAGRAPH), number % styles
        mark = EMPHASES[style % len(EMPHASES)][0]
        xml[stressed] = element("text:span", runs[stressed], f'text:style-name="T{style}"')
        markdown[stressed] = mark + runs[stressed] + mark
        if number % FOOTNOTE_EVERY == 0:
            note = prose.words(WORDS_IN_RUN)
            xml.append(footnote(number, note))
            markdown.append(f"({note})")
        yield paragraph(" ".join(xml)), " ".join(markdown)

        if number % LIST_EVERY == 0:
            items = [prose.words(WORDS_IN_RUN) for _ in range(LIST_ITEMS)]
            content = "".join(element("text:list-item", paragraph(item)) for item in items)
            yield element("text:list", content), "\n".join(f"- {item}" for item in items)
        if number % TABLE_EVERY == 0:
            rows = [[prose.words(2) for _ in range(TABLE_COLUMNS)] for _ in range(TABLE_ROWS)]
            yield (table([map(cell, row) for row in rows], TABLE_COLUMNS),
                   "\n".join(" | ".join(row) for row in rows))


def book(stem, paragraphs, styles=len(EMPHASES)):
    """Leaves the same text as Markdown beside the document."""
    xml, markdown = zip(*book_blocks(paragraphs, styles))
    stem.with_suffix(".md").write_text("\n\n".join(markdown))
    return write_package(stem.with_suffix(".odt"), "text", xml,
                         "".join(map(text_style, range(styles))))


def styled_book(stem, paragraphs):
    """The styles grow with the book: 200,000 paragraphs have 10,000."""
    return book(stem, paragraphs, styles=paragraphs // NEW_STYLE_EVERY)


def cross_references(stem, paragraphs):
    """Every paragraph has a bookmark, a footnote and a link to a far paragraph."""
    prose = Prose(0)
    body = []
    for number in range(paragraphs):
        far = (number + paragraphs // 2) % paragraphs
        body.append(paragraph(
            element("text:bookmark", "", f'text:name="b{number}"') + prose.words(WORDS_IN_RUN)
            + footnote(number, prose.words(4))
            + element("text:a", prose.words(2), f'xlink:href="#b{far}"')))
    return write_package(stem.with_suffix(".odt"), "text", body)


def sheet(stem, rows, merged=False):
    """Words and numbers in turn."""
    prose = Prose(0)

    def row():
        cells = []
        for _ in range(SHEET_COLUMNS // 2):
            value = prose.randrange(100_000) / 100
            cells += [cell(prose.words(1)),
                      cell(value, f'office:value-type="float" office:value="{value}"')]
        if merged:
            cells[:2] = [cell(prose.words(2), 'table:number-columns-spanned="2"'),
                         element("table:covered-table-cell")]
        return cells

    body = table((row() for _ in range(rows)), SHEET_COLUMNS)
    return write_package(stem.with_suffix(".ods"), "spreadsheet", [body])


def merged_sheet(stem, rows):
    return sheet(stem, rows, merged=True)


# Grids of this many rows and columns cut the sheet of merged cells in hidden places.
GRID_ROWS, GRID_COLUMNS = 100, 8
HIDDEN_COLUMNS = (GRID_COLUMNS - 1, 2 * GRID_COLUMNS - 1)


def hidden_row(row):
    return row % 10 in (3, 4) or row % GRID_ROWS >= GRID_ROWS - 3


def hidden_blocks(rows):
    """Gives the first cell of each block and its rows and columns. They begin in hidden rows or
    columns: some show lower in their grid, and others in the grid below, beside, or both."""
    for row in range(rows):
        if row % 10 == 3:
            yield (row, 1), (4, 2)
        if row % 10 == 0:
            yield (row, HIDDEN_COLUMNS[0]), (2, 3)
        if row % GRID_ROWS == GRID_ROWS - 3:
            yield (row, 4), (5, 2)
        if row % GRID_ROWS == GRID_ROWS - 2:
            yield (row, HIDDEN_COLUMNS[1]), (4, 3)


def hidden_merged_sheet(stem, rows):
    """Words and numbers in turn, and merged blocks that begin in hidden rows and columns."""
    prose = Prose(0)
    blocks = dict(hidden_blocks(rows))
    covered = {(row, column)
               for (top, left), (height, width) in blocks.items()
               for row in range(top, min(top + height, rows))
               for column in range(left, left + width)}

    def row(number):
        cells = []
        for column in range(SHEET_COLUMNS):
            span = blocks.get((number, column))
            if span:
                cells.append(cell(prose.words(2), 'office:value-type="string"'
                                  f' table:number-rows-spanned="{span[0]}"'
                                  f' table:number-columns-spanned="{span[1]}"'))
            elif (number, column) in covered:
                cells.append(element("table:covered-table-cell"))
            elif column % 2:
                value = prose.randrange(100_000) / 100
                cells.append(cell(value, f'office:value-type="float" office:value="{value}"'))
            else:
                cells.append(cell(prose.words(1)))
        hidden = 'table:visibility="collapse"' if hidden_row(number) else ""
        return element("table:table-row", "".join(cells), hidden)

    hidden = 'table:visibility="collapse"'
    head = "".join(element("table:table-column", "", hidden if column in HIDDEN_COLUMNS else "")
                   for column in range(SHEET_COLUMNS))
    body = element("table:table", head + "".join(row(number) for number in range(rows)))
    return write_package(stem.with_suffix(".ods"), "spreadsheet", [body])


def grids_template(path):
    """Every grid of every sheet, on one page."""
    path.write_text(f"{{## option gridrows={GRID_ROWS}}}{{## option gridcols={GRID_COLUMNS}}}"
                    '<html><head><link rel="stylesheet" href="{## insert element=pragma.cssfile}">'
                    "</head><body>{## repeat element=sheets}{## repeat element=grids}"
                    "{## insert element=grids.current.body}{## /repeat}{## /repeat}</body></html>")
    return path


# A photograph shown again and again.
PHOTOGRAPH_WIDTH, PHOTOGRAPH_HEIGHT = 1600, 1000
DRAWING = ('xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"'
           ' xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"')


def photograph(width=PHOTOGRAPH_WIDTH, height=PHOTOGRAPH_HEIGHT):
    """A PNG of smooth light and grain, which compresses about as badly as a photograph."""
    import math
    import struct
    import zlib
    grain = random.Random(0).randbytes(width * 3 + 64)
    rows = []
    for y in range(height):
        shade = [int(96 + 80 * math.sin((x + 2 * y) / 150)) for x in range(0, width, 8)]
        row = bytearray(width * 3)
        for x in range(width):
            base = shade[x // 8]
            offset = (y * 7 + x * 3) % 64
            row[3 * x] = (base + grain[offset + 3 * x] % 24) & 0xFF
            row[3 * x + 1] = (base + 20 + grain[offset + 3 * x + 1] % 24) & 0xFF
            row[3 * x + 2] = (base + 40 + grain[offset + 3 * x + 2] % 24) & 0xFF
        rows.append(b"\0" + bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))


def shown_photograph(stem, showings, picture):
    """Each paragraph shows the photograph at 6 by 3.75 inches."""
    frame = element("draw:frame", element("draw:image", "", 'xlink:href="Pictures/photo.png"'),
                    'svg:width="6in" svg:height="3.75in"')
    body = [paragraph(f"Showing {number}. {frame}") for number in range(showings)]
    content = element("office:body", element("office:text", "".join(body)))
    path = stem.with_suffix(".odt")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("mimetype", "application/vnd.oasis.opendocument.text", zipfile.ZIP_STORED)
        package.writestr("content.xml", element("office:document-content", content,
                                                f"{NAMESPACES} {DRAWING}"))
        package.writestr("Pictures/photo.png", picture, zipfile.ZIP_STORED)
    return path


REPEATED_WORDS = ("North", "South", "East", "West")


def repeated_sheet(stem, rows):
    """Four words in a row, the row repeated as an office program saves it: a file of a few
    hundred bytes that shows four cells in each of `rows` rows."""
    cells = "".join(cell(word) for word in REPEATED_WORDS)
    row = element("table:table-row", cells, f'table:number-rows-repeated="{rows}"')
    body = table([], len(REPEATED_WORDS)).replace("</table:table>", row + "</table:table>")
    return write_package(stem.with_suffix(".ods"), "spreadsheet", [body])
