<?xml version="1.0" encoding="UTF-8"?>
<!-- A stand-in for the view sheets' shared part: the parameters, one a line. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:param name="lang"/>
  <xsl:param name="dateOrder"/>
  <xsl:param name="dateSeparator"/>
  <xsl:param name="decimalSeparator"/>
  <xsl:param name="groupSeparator"/>
  <xsl:param name="fileName"/>
  <xsl:param name="embeddedName"/>
  <xsl:template name="parameters">
    <p class="parameters"><xsl:value-of select="concat($lang, '|', $dateOrder, '|',
      $dateSeparator, '|', $decimalSeparator, '|', $groupSeparator, '|', $fileName, '|',
      $embeddedName)"/></p>
  </xsl:template>
</xsl:stylesheet>
