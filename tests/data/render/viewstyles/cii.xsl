<?xml version="1.0" encoding="UTF-8"?>
<!-- A stand-in for the CII view sheet: its own name, the invoice number and the parameters. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:rsm="urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"
    xmlns:ram="urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100">
  <xsl:include href="common.xsl"/>
  <xsl:output method="html" encoding="UTF-8" indent="yes" doctype-system="about:legacy-compat"/>
  <xsl:template match="/">
    <html>
      <head><title>cii.xsl</title></head>
      <body>
        <h1>cii.xsl</h1>
        <p class="number"><xsl:value-of select="rsm:CrossIndustryInvoice/rsm:ExchangedDocument/ram:ID"/></p>
        <xsl:call-template name="parameters"/>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
