<?xml version="1.0" encoding="UTF-8"?>
<!-- A stand-in for the UBL view sheet: its own name, the root's name, the invoice number and
     the parameters. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
  <xsl:include href="common.xsl"/>
  <xsl:output method="html" encoding="UTF-8" indent="yes" doctype-system="about:legacy-compat"/>
  <xsl:template match="/">
    <html>
      <head><title>ubl.xsl</title></head>
      <body>
        <h1>ubl.xsl</h1>
        <p class="root"><xsl:value-of select="local-name(/*)"/></p>
        <p class="number"><xsl:value-of select="/*/cbc:ID"/></p>
        <xsl:call-template name="parameters"/>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
