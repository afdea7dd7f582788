# A small text document made with odfpy (python3-odf): a heading, a bold span, a list and a
# two-by-two table, written to the path given.
import sys
from odf.opendocument import OpenDocumentText
from odf.style import Style, TextProperties
from odf.text import H, P, Span, List, ListItem
from odf.table import Table, TableColumn, TableRow, TableCell
doc = OpenDocumentText()
bold = Style(name="Strong", family="text")
bold.addElement(TextProperties(fontweight="bold"))
doc.automaticstyles.addElement(bold)
doc.text.addElement(H(outlinelevel=1, text="Made by odfpy"))
p = P(text="Some ")
p.addElement(Span(stylename=bold, text="strong"))
p.addText(" text.")
doc.text.addElement(p)
items = List()
for text in ("apple", "pear"):
    item = ListItem()
    item.addElement(P(text=text))
    items.addElement(item)
doc.text.addElement(items)
table = Table(name="T")
table.addElement(TableColumn(numbercolumnsrepeated=2))
for row in (("a1", "b1"), ("a2", "b2")):
    tr = TableRow()
    for cell in row:
        tc = TableCell()
        tc.addElement(P(text=cell))
        tr.addElement(tc)
    table.addElement(tr)
doc.text.addElement(table)
doc.save(sys.argv[1])
