<?xml version="1.0" encoding="UTF-8"?>
<!--
  Tallyvane: the standard invoice layout with German texts. The layout is that of
  Standard.xsl; this sheet only gives the page's language and its fixed texts.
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

</xsl:stylesheet>
