<?xml version="1.0" encoding="UTF-8"?>
<!--
  Tallyvane: the standard invoice layout with German texts. The layout is that of
  Standard.xsl; this sheet only gives the page's language, its fixed texts and the German
  way of writing dates and numbers.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:import href="Standard.xsl"/>

  <xsl:variable name="lang" select="'de'"/>
  <xsl:variable name="label.number" select="'Nummer'"/>
  <xsl:variable name="label.date" select="'Datum'"/>
  <xsl:variable name="label.customerVat" select="'Ihre USt-IdNr.'"/>
  <xsl:variable name="label.email" select="'E-Mail'"/>
  <xsl:variable name="label.phone" select="'Telefon'"/>
  <xsl:variable name="label.fax" select="'Fax'"/>
  <xsl:variable name="label.mobile" select="'Mobil'"/>
  <xsl:variable name="label.position" select="'Pos.'"/>
  <xsl:variable name="label.description" select="'Beschreibung'"/>
  <xsl:variable name="label.amount" select="'Betrag'"/>
  <xsl:variable name="label.bank" select="'Bank'"/>
  <xsl:variable name="label.iban" select="'IBAN'"/>
  <xsl:variable name="label.bic" select="'BIC'"/>
  <xsl:variable name="label.account" select="'Kontonummer'"/>
  <xsl:variable name="label.bankCode" select="'BLZ'"/>
  <xsl:variable name="label.vat" select="'USt-IdNr.'"/>
  <xsl:variable name="label.signature" select="'Unterschrift'"/>
  <xsl:variable name="label.scanToPay" select="'Zum Bezahlen scannen'"/>
  <xsl:variable name="label.page" select="'Seite'"/>
  <xsl:variable name="label.of" select="'von'"/>
  <xsl:variable name="label.quantity" select="'Menge'"/>
  <xsl:variable name="label.deliveryDate" select="'Lieferdatum'"/>
  <xsl:variable name="label.period" select="'Leistungszeitraum'"/>
  <xsl:variable name="label.periodFrom" select="'ab'"/>
  <xsl:variable name="label.periodUntil" select="'bis'"/>
  <xsl:variable name="label.buyerReference" select="'Ihre Referenz'"/>
  <xsl:variable name="label.orderReference" select="'Ihre Bestellung'"/>
  <xsl:variable name="label.dueDate" select="'Zahlbar bis'"/>
  <!-- "Gutschrift" would be self-billing in German VAT law. -->
  <xsl:variable name="label.creditNoteFor" select="'Rechnungskorrektur zu Rechnung'"/>
  <xsl:variable name="label.correctionOf" select="'Korrektur der Rechnung'"/>
  <xsl:variable name="label.refersTo" select="'Bezieht sich auf Rechnung'"/>
  <xsl:variable name="label.precedingDate" select="'vom'"/>
  <xsl:variable name="label.credited" select="'Der Betrag wird Ihrem Konto gutgeschrieben.'"/>
  <xsl:variable name="label.unitPrice" select="'Einzelpreis'"/>
  <xsl:variable name="label.vatRate" select="'USt.'"/>
  <xsl:variable name="label.net" select="'Nettobetrag'"/>
  <xsl:variable name="label.vatBaseOf" select="'auf'"/>
  <xsl:variable name="label.taxNumber" select="'Steuernummer'"/>
  <xsl:variable name="label.carried" select="'&#xDC;bertrag'"/>
  <xsl:variable name="note.reverseCharge" select="'Steuerschuldnerschaft des Leistungsempf&#xE4;ngers'"/>
  <xsl:variable name="note.smallBusiness" select="'Gem&#xE4;&#xDF; &#xA7; 19 UStG wird keine Umsatzsteuer berechnet'"/>
  <xsl:variable name="note.intraCommunity" select="'Steuerfreie innergemeinschaftliche Lieferung'"/>
  <xsl:variable name="decimalMark" select="','"/>
  <xsl:variable name="unitWords"
                select="concat('|HUR:Std.:Std.|MIN:Min.:Min.|DAY:Tag:Tage|WEE:Woche:Wochen',
                               '|MON:Monat:Monate|ANN:Jahr:Jahre|C62:Stk.:Stk.|H87:Stk.:Stk.',
                               '|LS:pauschal:pauschal|KGM:kg:kg|TNE:t:t|MTR:m:m|KMT:km:km',
                               '|MTK:m&#xB2;:m&#xB2;|MTQ:m&#xB3;:m&#xB3;|LTR:l:l|')"/>

  <!-- 14.12.2026 -->
  <xsl:template name="dateOnPage">
    <xsl:param name="year"/>
    <xsl:param name="month"/>
    <xsl:param name="day"/>
    <xsl:value-of select="concat($day, '.', $month, '.', $year)"/>
  </xsl:template>

</xsl:stylesheet>
