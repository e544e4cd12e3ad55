# Writes Adressen_Calc.fods, a flat ODS workbook from which LibreOffice makes the BIFF8 fixture
# Adressen_Calc.xls (see README.md). Run from this folder.
from xml.sax.saxutils import escape
QUOT = {'"': '&quot;'}
# The attributes of a cell by its kind of value.
VALUES = {
    's': 'office:value-type="string"',
    'n': 'office:value-type="float" office:value="{v}"',
    'd': 'office:value-type="date" office:date-value="{v}"',
    'b': 'office:value-type="boolean" office:boolean-value="{v}"',
    'p': 'office:value-type="percentage" office:value="{v}"',
    'c': 'office:value-type="currency" office:currency="EUR" office:value="{v}"',
}
def cell(v, kind='s', style=None, formula=None):
    if kind == 'e':
        return '<table:table-cell/>'
    st = f' table:style-name="{style}"' if style else ''
    f = ' table:formula="' + escape(formula, QUOT) + '"' if formula else ''
    text = escape(v) if kind == 's' else v
    return f'<table:table-cell {VALUES[kind].format(v=v)}{st}{f}><text:p>{text}</text:p></table:table-cell>'
def row(cells): return '<table:table-row>' + ''.join(cells) + '</table:table-row>'
def table(name, rows): return f'<table:table table:name="{escape(name)}">' + ''.join(rows) + '</table:table>'
S = lambda v, st=None: cell(v, 's', st)
N = lambda v, st=None: cell(v, 'n', st)
D = lambda v: cell(v, 'd', 'datum')
kunden = [
    row([S('Name','fett'), S('Vorname','fett'), S('Geburtstag','fett'), S('Straße','fett'), S('PLZ','fett'), S('Ort','fett'),
         S('WBK','fett'), S('Gültigkeit EWB','fett'), S('Behörde','fett'), S('Alter','fett'), S('Anschrift','fett')]),
    row([S('Müller'), S('Jürgen'), D('1980-01-02'), S('Hauptstraße 5'), N('10115'), S('Köln'), S('WBK 1/2'), D('2030-12-31'),
         S('LRA Köln'), cell('46','n',None,'of:=2026-YEAR([.C2])'), cell('Hauptstraße 5, 10115 Köln','s',None,'of:=[.D2]&", "&[.E2]&" "&[.F2]')]),
    row([S('Weiß'), S('Grete'), D('1975-07-15'), S('Mühlenweg 12'), N('80331'), S('München'), S('WBK 7'), D('2029-06-01'),
         S('KVR München'), cell('51','n',None,'of:=2026-YEAR([.C3])'), cell('Mühlenweg 12, 80331 München','s',None,'of:=[.D3]&", "&[.E3]&" "&[.F3]')]),
    row([S('Øberg'), S('Łukasz'), D('1990-12-01'), S('Allee 5'), N('01067'), S('Dresden'), S(''), cell('','e'),
         S('Stadt Dresden – Waffenbehörde'), cell('36','n',None,'of:=2026-YEAR([.C4])'), cell('Allee 5, 1067 Dresden','s',None,'of:=[.D4]&", "&[.E4]&" "&[.F4]')]),
]
behoerden = [
    row([S('Name'), S('Abteilung'), S('Strasse'), S('PLZ'), S('Ort')]),
    row([S('Landratsamt Fürth'), S('Öffentliche Sicherheit'), S('Im Pinderpark 2'), S('90513'), S('Zirndorf')]),
    row([S('Kreisverwaltungsreferat'), S('Waffenrecht'), S('Ruppertstraße 19'), S('80337'), S('München')]),
]
zahlen = [
    row([S('Text'), S('Ganz'), S('Bruch'), S('Prozent'), S('Betrag'), S('Wahr'), S('Summe'), S('Fehler'), S('Eins'), S('Zwei'), S('Drei')]),
    row([S('Zeile ä'), N('42'), N('1.5'), cell('0.125','p','prozent'), cell('1234.56','c','euro'), cell('true','b','wahr'),
         cell('43.5','n',None,'of:=[.B2]+[.C2]'), cell('','n',None,'of:=1/0'), N('1'), N('2'), N('3')]),
    row([S('Zeile ö'), N('-7'), N('0.001'), cell('1','p','prozent'), cell('-0.5','c','euro'), cell('false','b','wahr'),
         cell('-6.999','n',None,'of:=[.B3]+[.C3]'), cell('','n',None,'of:=[.B3]/0'), N('1000000'), N('2.25'), N('123456789')]),
]
liste = [row([S('Nr'), S('Eintrag')])]
for i in range(1, 401):
    liste.append(row([N(str(i)), S(f'Eintrag {i}: Ölmühle Größe {i*7} ' + ('€' if i % 3 == 0 else 'ß'))]))
styles = '''<office:automatic-styles>
<number:date-style style:name="N1"><number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/><number:text>.</number:text><number:year number:style="long"/></number:date-style>
<number:percentage-style style:name="N2"><number:number number:decimal-places="1" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
<number:currency-style style:name="N3"><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/><number:text> </number:text><number:currency-symbol number:language="de" number:country="DE">€</number:currency-symbol></number:currency-style>
<number:boolean-style style:name="N4"><number:boolean/></number:boolean-style>
<style:style style:name="wahr" style:family="table-cell" style:data-style-name="N4"/>
<style:style style:name="datum" style:family="table-cell" style:data-style-name="N1"/>
<style:style style:name="prozent" style:family="table-cell" style:data-style-name="N2"/>
<style:style style:name="euro" style:family="table-cell" style:data-style-name="N3"/>
<style:style style:name="fett" style:family="table-cell"><style:text-properties fo:font-weight="bold"/></style:style>
</office:automatic-styles>'''
doc = f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
{styles}
<office:body><office:spreadsheet>
{table('Kunden', kunden)}{table('Behörden', behoerden)}{table('Übersicht', zahlen)}{table('Liste äöü', liste)}
</office:spreadsheet></office:body></office:document>'''
open('Adressen_Calc.fods', 'w', encoding='utf-8').write(doc)
