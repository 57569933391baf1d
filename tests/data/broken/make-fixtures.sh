#!/bin/sh
# Writes the broken and odd invoice files of this folder byte for byte. Run it from this
# folder; the files are kept in the repository, the script says what each holds.
set -eu

BOM='\357\273\277'
DECL='<?xml version="1.0" encoding="UTF-8"?>\r\n'
PI='<?xml-stylesheet type="text/xsl" href="../Styles/Standard.xsl"?>\r\n'

# The invoice every encoding row reads: "Café Müller", "Zürich", the euro sign.
body_utf8() {
    printf '<Invoice>\r\n  <Customer>\r\n    <Name>Caf\303\251 M\303\274ller</Name>\r\n'
    printf '    <City>Z\303\274rich</City>\r\n  </Customer>\r\n  <Kind>Invoice</Kind>\r\n'
    printf '  <Currency>\342\202\254</Currency>\r\n  <Pos>\r\n    <Text>Consulting</Text>\r\n'
    printf '    <Amount>100.00</Amount>\r\n  </Pos>\r\n</Invoice>\r\n'
}
# The same in Windows-1252: e9, fc and 80 for the euro sign.
body_1252() {
    printf '<Invoice>\r\n  <Customer>\r\n    <Name>Caf\351 M\374ller</Name>\r\n'
    printf '    <City>Z\374rich</City>\r\n  </Customer>\r\n  <Kind>Invoice</Kind>\r\n'
    printf '  <Currency>\200</Currency>\r\n  <Pos>\r\n    <Text>Consulting</Text>\r\n'
    printf '    <Amount>100.00</Amount>\r\n  </Pos>\r\n</Invoice>\r\n'
}
utf16_text() {
    printf '<?xml version="1.0" encoding="UTF-16"?>\r\n'"$PI"
    body_utf8
}

# Encodings.
{ printf "$BOM$DECL$PI"; body_utf8; } >enc-utf8-bom.xml
{ printf '<?xml version="1.0" encoding="utf-8"?>\r\n'"$PI"; body_utf8; } >enc-utf8-declared-lower.xml
{ printf "<?xml version='1.0' encoding = 'Utf-8'?>\r\n$PI"; body_utf8; } >enc-utf8-declared-single-quotes.xml
{ printf "$PI"; body_utf8; } >enc-utf8-undeclared.xml
{ printf "$PI"; body_1252; } >enc-1252-undeclared.xml
{ printf '<?xml version="1.0" encoding="ISO-8859-1"?>\r\n'"$PI"; body_1252; } >enc-1252-declared-latin1.xml
{ printf '<?xml version="1.0" encoding="UTF-16"?>\r\n'"$PI"; body_1252; } >enc-1252-declared-utf16.xml
{ printf '\377\376'; utf16_text | iconv -f UTF-8 -t UTF-16LE; } >enc-utf16le-bom.xml
{ printf '\376\377'; utf16_text | iconv -f UTF-8 -t UTF-16BE; } >enc-utf16be-bom.xml
utf16_text | iconv -f UTF-8 -t UTF-16LE >enc-utf16le-nobom.xml
utf16_text | iconv -f UTF-8 -t UTF-16BE >enc-utf16be-nobom.xml
# An odd byte count: a stray byte after the last unit.
{ cat enc-utf16le-bom.xml; printf '\n'; } >enc-utf16le-odd-length.xml
# One byte lost in the value of Kind: every later unit is read out of step, so no later "<"
# is seen and the file ends inside Kind.
size=$(wc -c <enc-utf16le-bom.xml)
cut=$(grep -boa 'K.i.n.d.>.I' enc-utf16le-bom.xml | head -1 | cut -d: -f1)
cut=$((cut + 10))
{ head -c "$cut" enc-utf16le-bom.xml; tail -c "$((size - cut - 1))" enc-utf16le-bom.xml; } >enc-utf16le-byte-lost.xml
{ printf '\377\376\000\000'; utf16_text | iconv -f UTF-8 -t UTF-32LE; } >enc-utf32le-bom.xml
{ printf '\000\000\376\377'; utf16_text | iconv -f UTF-8 -t UTF-32BE; } >enc-utf32be-bom.xml
utf16_text | iconv -f UTF-8 -t UTF-32LE >enc-utf32le-nobom.xml
utf16_text | iconv -f UTF-8 -t UTF-32BE >enc-utf32be-nobom.xml
# EBCDIC: "<?xm" is 4c 6f a7 94.
printf "$DECL$PI<Invoice>\r\n  <Kind>Invoice</Kind>\r\n</Invoice>\r\n" | iconv -f UTF-8 -t IBM037 >enc-ebcdic.xml
# Byte sequences that are no UTF-8: a Windows-1252 letter, an overlong form, an encoded
# surrogate, a sequence cut short by markup.
{
    printf "$BOM$DECL$PI"
    printf '<Invoice>\r\n  <Customer>\r\n    <City>Z\374rich</City>\r\n  </Customer>\r\n'
    printf '  <Kind>In\300\200voice</Kind>\r\n  <Currency>\355\240\200</Currency>\r\n'
    printf '  <Comment>cut \342\202</Comment>\r\n</Invoice>\r\n'
} >enc-invalid-utf8.xml

# Each error of the reader.
printf "$BOM$DECL$PI<!-- no invoice here -->\r\n" >err-no-root.xml
printf "$BOM$DECL$PI<Invoice>\r\n  < >\r\n</Invoice>\r\n" >err-missing-element-name.xml
printf "$BOM$DECL$PI<Invoice>\r\n  <Customer>\r\n    <Name>Smith</Name>\r\n" >err-missing-close-tag.xml
printf "$BOM$DECL$PI<Invoice>\r\n  <Me>\r\n    <" >err-missing-data-after-lt.xml
printf "$BOM$DECL$PI<Invoice>\r\n  <Me>\r\n    <ZIP>1</ZIP\r\n    <City/>\r\n  </Me>\r\n</Invoice>\r\n" >err-close-tag-without-gt.xml
printf "$BOM$DECL$PI<Invoice>\r\n  <Me>\r\n    <ZIP>1</City>\r\n  </Me>\r\n</Invoice>\r\n" >err-incorrect-close-tag.xml
# Names ending in a character at or below the full stop: the error box adds no full stop.
printf "$BOM$DECL$PI<Invoice>\r\n  <Me->\r\n    <ZIP>1</ZIP>\r\n" >err-name-ends-in-hyphen.xml
printf "$BOM$DECL$PI<Invoice>\r\n  <v1.>\r\n" >err-name-ends-in-point.xml
# A quote that never closes hides the rest of the file inside the start tag.
printf "$BOM$DECL$PI<Invoice>\r\n  <Kind note=\"x>Invoice</Kind>\r\n</Invoice>\r\n" >err-unclosed-quote.xml

# Odd files that load.
{
    printf "$BOM<?xml version='1.0' encoding = 'UTF-8' standalone=\"yes\"?>\r\n"
    printf "<?xml-stylesheet title=\"print\" media='screen' HREF = '../Styles/Blue.xsl' type=\"text/xsl\"?>\r\n"
    printf '<Invoice xmlns="urn:x" lang='"'"'de'"'"' a="1>2" b = "x/y">\r\n'
    printf '  <Me id="me" Name="an attribute, not the element"><Name lang="en">Example</Name>'
    printf '<ZIP v='"'"'1'"'"' w="2">12345</ZIP></Me>\r\n'
    printf '  <Kind kind="Credit note">Invoice</Kind>\r\n'
    printf '  <Pos n="1"><Text t=">">A</Text><Amount currency="EUR">5</Amount></Pos>\r\n'
    printf '  <Signature href="../Signatures/sign.png"/>\r\n</Invoice>\r\n'
} >odd-attribute-soup.xml
printf "$BOM$DECL$PI<Invoice>\r\n  <Kind a=1 checked b=\"x>y\" c='/' d = e>Invoice</Kind>\r\n  <Currency flag/>\r\n</Invoice>\r\n" >odd-attribute-forms.xml
{
    printf "$BOM$DECL"
    printf '<?xml-stylesheet TYPE="text/xsl" Href="../Styles/STANDARD.XSL"?>\r\n'
    printf '<INVOICE>\r\n  <customer><NAME>Smith</name><zip>12345</ZIP></CUSTOMER>\r\n'
    printf '  <kInD>Invoice</KiNd>\r\n  <pos><TEXT>A</text><AMOUNT>5</amount></POS>\r\n'
    printf '  <SIGNATURE>../signatures/SIGN.PNG</signature>\r\n</invoice>\r\n'
} >odd-letter-case.xml
printf "$BOM$DECL<?XML-STYLESHEET type=\"text/xsl\" href=\"../Styles/Blue.xsl\"?>\r\n<Invoice><Kind>Invoice</Kind></Invoice>\r\n" >odd-instruction-in-capitals.xml
{
    printf "$BOM$DECL$PI"
    printf '<!DOCTYPE Invoice [\r\n'
    printf '  <!ENTITY lol "lol">\r\n'
    printf '  <!ENTITY lol1 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">\r\n'
    printf '  <!ENTITY lol2 "&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;">\r\n'
    printf '  <!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">\r\n'
    printf '  <!ENTITY xxe SYSTEM "file:///etc/passwd">\r\n'
    printf ']>\r\n'
    printf '<Invoice>\r\n  <Kind>&#73;&#x6E;voice</Kind>\r\n  <Comment>&lol3;</Comment>\r\n'
    printf '  <Greetings>&xxe;</Greetings>\r\n  <Currency>&nbsp;&#99999999999;&#x10000;</Currency>\r\n'
    printf '  <TotalName>&amp;amp;&lt;&gt;&apos;&quot;</TotalName>\r\n</Invoice>\r\n'
} >odd-entities.xml
{
    printf "$BOM$DECL<!-- before -->\r\n$PI<?other data?>\r\n"
    printf '<Invoice>\r\n  <!-- <Kind>commented out</Kind> -->\r\n'
    printf '  <Me>stray text<ZIP>123<!-- inner -->45</ZIP>more text</Me>\r\n'
    printf '  <Kind><![CDATA[<Invoice> & more]]></Kind>\r\n'
    printf '  <Comment>a<?pi x?>b</Comment>\r\n'
    printf '</Invoice>\r\n<Invoice><Kind>second root</Kind></Invoice>\r\ntrailing text\r\n'
} >odd-markup.xml
printf "$BOM$DECL$PI<Invoice>\r\n  <Kind>In\000vo\001ice\033</Kind>\r\n  <Comment>tab\there</Comment>\r\n</Invoice>\r\n" >odd-control-characters.xml
