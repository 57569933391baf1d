<?xml version="1.0" encoding="UTF-8"?>
<!--
  Tallyvane: the standard invoice layout.
  Renders one invoice file as a printable A4 page: the issuer at the top, the customer's
  address in the window of a window envelope, the line items as a table, payment and
  closing texts, the signature, and contact and bank details at the foot.
  Element names are those of the invoice file, with exactly its capitals.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:output method="html" encoding="UTF-8" indent="yes"
              doctype-system="about:legacy-compat"/>

  <xsl:variable name="me" select="/Invoice/Me"/>
  <xsl:variable name="customer" select="/Invoice/Customer"/>

  <xsl:template match="/">
    <xsl:apply-templates select="Invoice"/>
  </xsl:template>

  <xsl:template match="Invoice">
    <html lang="en">
      <head>
        <title>
          <xsl:value-of select="normalize-space(concat(Kind, ' ', InvoiceNumber))"/>
        </title>
        <style type="text/css">
          @page { size: A4; margin: 15mm 18mm 14mm 22mm; }
          html { background: #ffffff; }
          body {
            margin: 0 auto;
            max-width: 170mm;
            color: #1d1d1f;
            font-family: "DejaVu Sans", "Helvetica Neue", Arial, sans-serif;
            font-size: 10pt;
            line-height: 1.3;
          }
          @media screen { body { padding: 12mm 0; } }
          p { margin: 0 0 3mm 0; }
          .issuer { text-align: right; margin-bottom: 5mm; }
          .issuer .name { font-size: 13pt; font-weight: bold; }
          .head { display: table; width: 100%; margin-bottom: 6mm; }
          .window { display: table-cell; width: 85mm; height: 40mm; vertical-align: top; }
          .sender {
            font-size: 7pt; color: #555555;
            border-bottom: 0.3pt solid #999999;
            margin-bottom: 2mm; padding-bottom: 0.5mm;
          }
          .facts { display: table-cell; vertical-align: top; text-align: right; }
          .facts table { margin-left: auto; border-collapse: collapse; }
          .facts td { padding: 0 0 0.5mm 4mm; text-align: left; }
          .facts td.label { color: #555555; }
          h1 { font-size: 16pt; margin: 0 0 2mm 0; }
          .subject { font-weight: bold; margin-bottom: 5mm; }
          table.items { width: 100%; border-collapse: collapse; margin-bottom: 5mm; }
          table.items th {
            text-align: left; font-weight: bold;
            border-bottom: 0.8pt solid #1d1d1f; padding: 1mm 2mm;
          }
          table.items td { padding: 1.2mm 2mm; border-bottom: 0.3pt solid #cccccc; vertical-align: top; }
          table.items .number { width: 8mm; color: #555555; }
          table.items .amount { text-align: right; white-space: nowrap; width: 30mm; }
          table.items .currency { white-space: nowrap; width: 12mm; }
          table.items tr.total td {
            font-weight: bold; border-top: 0.8pt solid #1d1d1f;
            border-bottom: 2pt double #1d1d1f;
          }
          .pay { margin-bottom: 3mm; }
          .bank { margin: 0 0 5mm 0; border-collapse: collapse; }
          .bank td { padding: 0 4mm 0.5mm 0; }
          .bank td.label { color: #555555; }
          .greetings { margin-top: 5mm; }
          .signature img { display: block; max-height: 18mm; max-width: 60mm; margin: 1mm 0; }
          .signer { margin-top: 1mm; }
          .footer {
            margin-top: 8mm; padding-top: 2mm;
            border-top: 0.3pt solid #999999;
            font-size: 8pt; color: #555555; text-align: center;
          }
          .footer span + span:before { content: " \00b7  "; }
          @media print {
            body { max-width: none; }
            table.items tr { page-break-inside: avoid; }
            .closing { page-break-inside: avoid; }
          }
        </style>
      </head>
      <body>
        <xsl:call-template name="issuer"/>
        <div class="head">
          <xsl:call-template name="window"/>
          <xsl:call-template name="facts"/>
        </div>
        <xsl:if test="normalize-space(Kind) != ''">
          <h1><xsl:value-of select="Kind"/></h1>
        </xsl:if>
        <xsl:if test="Subject[normalize-space(.) != '']">
          <div class="subject">
            <xsl:for-each select="Subject">
              <xsl:if test="position() != 1"><br/></xsl:if>
              <xsl:call-template name="lines">
                <xsl:with-param name="text" select="."/>
              </xsl:call-template>
            </xsl:for-each>
          </div>
        </xsl:if>
        <xsl:call-template name="items"/>
        <xsl:call-template name="payment"/>
        <xsl:if test="normalize-space(Comment) != ''">
          <p class="comment">
            <xsl:call-template name="lines">
              <xsl:with-param name="text" select="Comment"/>
            </xsl:call-template>
          </p>
        </xsl:if>
        <div class="closing">
          <xsl:if test="normalize-space(Greetings) != ''">
            <p class="greetings">
              <xsl:call-template name="lines">
                <xsl:with-param name="text" select="Greetings"/>
              </xsl:call-template>
            </p>
          </xsl:if>
          <xsl:if test="normalize-space(Signature) != ''">
            <div class="signature">
              <img src="{Signature}" alt="Signature"/>
            </div>
          </xsl:if>
          <xsl:if test="normalize-space($me/Name[1]) != ''">
            <div class="signer"><xsl:value-of select="$me/Name[1]"/></div>
          </xsl:if>
        </div>
        <xsl:call-template name="footer"/>
      </body>
    </html>
  </xsl:template>

  <!-- The issuer's name and address, top right; the contact details stand beside the
       customer's address. -->
  <xsl:template name="issuer">
    <div class="issuer">
      <xsl:for-each select="$me/Name">
        <div>
          <xsl:if test="position() = 1"><xsl:attribute name="class">name</xsl:attribute></xsl:if>
          <xsl:value-of select="."/>
        </div>
      </xsl:for-each>
      <xsl:call-template name="address">
        <xsl:with-param name="party" select="$me"/>
      </xsl:call-template>
    </div>
  </xsl:template>

  <!-- The customer's address as it shows in the envelope's window. -->
  <xsl:template name="window">
    <div class="window">
      <xsl:variable name="senderLine">
        <xsl:value-of select="$me/Name[1]"/>
        <xsl:if test="normalize-space($me/Street[1]) != ''">
          <xsl:if test="normalize-space($me/Name[1]) != ''"> · </xsl:if>
          <xsl:value-of select="$me/Street[1]"/>
        </xsl:if>
        <xsl:if test="normalize-space(concat($me/ZIP, $me/City)) != ''">
          <xsl:if test="normalize-space(concat($me/Name[1], $me/Street[1])) != ''"> · </xsl:if>
          <xsl:value-of select="normalize-space(concat($me/ZIP, ' ', $me/City))"/>
        </xsl:if>
      </xsl:variable>
      <xsl:if test="normalize-space($senderLine) != ''">
        <div class="sender"><xsl:value-of select="$senderLine"/></div>
      </xsl:if>
      <xsl:if test="normalize-space($customer/Salutation) != ''">
        <div class="salutation"><xsl:value-of select="$customer/Salutation"/></div>
      </xsl:if>
      <xsl:for-each select="$customer/Name">
        <div><xsl:value-of select="."/></div>
      </xsl:for-each>
      <xsl:call-template name="address">
        <xsl:with-param name="party" select="$customer"/>
      </xsl:call-template>
      <xsl:call-template name="labelled">
        <xsl:with-param name="label">VAT ID</xsl:with-param>
        <xsl:with-param name="value" select="$customer/ATU"/>
      </xsl:call-template>
    </div>
  </xsl:template>

  <!-- Street lines, ZIP and city, state, country of one party. -->
  <xsl:template name="address">
    <xsl:param name="party"/>
    <xsl:for-each select="$party/Street">
      <div><xsl:value-of select="."/></div>
    </xsl:for-each>
    <xsl:if test="normalize-space(concat($party/ZIP, $party/City)) != ''">
      <div><xsl:value-of select="normalize-space(concat($party/ZIP, ' ', $party/City))"/></div>
    </xsl:if>
    <xsl:if test="normalize-space($party/State) != ''">
      <div><xsl:value-of select="$party/State"/></div>
    </xsl:if>
    <xsl:if test="normalize-space($party/Country) != ''">
      <div><xsl:value-of select="$party/Country"/></div>
    </xsl:if>
  </xsl:template>

  <!-- Number, date and the issuer's contact details beside the address. -->
  <xsl:template name="facts">
    <div class="facts">
      <xsl:if test="normalize-space(concat(InvoiceNumber, InvoiceDate, $me/Email, $me/Phone, $me/Mobile, $me/Fax)) != ''">
        <table>
          <xsl:call-template name="row">
            <xsl:with-param name="label">Number</xsl:with-param>
            <xsl:with-param name="value" select="InvoiceNumber"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="label">Date</xsl:with-param>
            <xsl:with-param name="value" select="InvoiceDate"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="label">Email</xsl:with-param>
            <xsl:with-param name="value" select="$me/Email"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="label">Phone</xsl:with-param>
            <xsl:with-param name="value" select="$me/Phone"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="label">Mobile</xsl:with-param>
            <xsl:with-param name="value" select="$me/Mobile"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="label">Fax</xsl:with-param>
            <xsl:with-param name="value" select="$me/Fax"/>
          </xsl:call-template>
        </table>
      </xsl:if>
    </div>
  </xsl:template>

  <!-- The line items and the total; amounts right-aligned, the currency beside them. -->
  <xsl:template name="items">
    <xsl:if test="Pos or normalize-space(Total) != ''">
      <table class="items">
        <thead>
          <tr>
            <th class="number">#</th>
            <th>Description</th>
            <th class="amount">Amount</th>
            <th class="currency"></th>
          </tr>
        </thead>
        <tbody>
          <xsl:for-each select="Pos">
            <tr>
              <td class="number"><xsl:value-of select="position()"/></td>
              <td class="text"><xsl:value-of select="Text"/></td>
              <td class="amount"><xsl:value-of select="Amount"/></td>
              <td class="currency">
                <xsl:if test="normalize-space(Amount) != ''">
                  <xsl:value-of select="/Invoice/Currency"/>
                </xsl:if>
              </td>
            </tr>
          </xsl:for-each>
          <xsl:if test="normalize-space(concat(TotalName, Total)) != ''">
            <tr class="total">
              <td class="number"></td>
              <td class="text"><xsl:value-of select="TotalName"/></td>
              <td class="amount"><xsl:value-of select="Total"/></td>
              <td class="currency">
                <xsl:if test="normalize-space(Total) != ''">
                  <xsl:value-of select="Currency"/>
                </xsl:if>
              </td>
            </tr>
          </xsl:if>
        </tbody>
      </table>
    </xsl:if>
  </xsl:template>

  <!-- The request to pay and the account to pay into. -->
  <xsl:template name="payment">
    <xsl:if test="normalize-space(PleasePayHere) != ''">
      <p class="pay">
        <xsl:call-template name="lines">
          <xsl:with-param name="text" select="PleasePayHere"/>
        </xsl:call-template>
      </p>
    </xsl:if>
    <xsl:if test="normalize-space(concat($me/BankName, $me/IBAN, $me/BIC, $me/AccountNumber, $me/BankCode)) != ''">
      <table class="bank">
        <xsl:call-template name="row">
          <xsl:with-param name="label">Bank</xsl:with-param>
          <xsl:with-param name="value" select="$me/BankName"/>
        </xsl:call-template>
        <xsl:call-template name="row">
          <xsl:with-param name="label">IBAN</xsl:with-param>
          <xsl:with-param name="value" select="$me/IBAN"/>
        </xsl:call-template>
        <xsl:call-template name="row">
          <xsl:with-param name="label">BIC</xsl:with-param>
          <xsl:with-param name="value" select="$me/BIC"/>
        </xsl:call-template>
        <xsl:call-template name="row">
          <xsl:with-param name="label">Account No.</xsl:with-param>
          <xsl:with-param name="value" select="$me/AccountNumber"/>
        </xsl:call-template>
        <xsl:call-template name="row">
          <xsl:with-param name="label">Bank code</xsl:with-param>
          <xsl:with-param name="value" select="$me/BankCode"/>
        </xsl:call-template>
      </table>
    </xsl:if>
  </xsl:template>

  <!-- A table row "label  value", or nothing when the value is empty. -->
  <xsl:template name="row">
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <xsl:if test="normalize-space($value) != ''">
      <tr>
        <td class="label"><xsl:value-of select="$label"/></td>
        <td><xsl:value-of select="$value"/></td>
      </tr>
    </xsl:if>
  </xsl:template>

  <!-- The issuer's name, contact and tax number once more, at the foot of the page. -->
  <xsl:template name="footer">
    <xsl:variable name="hasFooter"
                  select="normalize-space(concat($me/Name[1], $me/Email, $me/Phone, $me/ATU)) != ''"/>
    <xsl:if test="$hasFooter">
      <div class="footer">
        <xsl:if test="normalize-space($me/Name[1]) != ''">
          <span><xsl:value-of select="$me/Name[1]"/></span>
        </xsl:if>
        <xsl:if test="normalize-space($me/Email) != ''">
          <span><xsl:value-of select="$me/Email"/></span>
        </xsl:if>
        <xsl:if test="normalize-space($me/Phone) != ''">
          <span><xsl:value-of select="$me/Phone"/></span>
        </xsl:if>
        <xsl:if test="normalize-space($me/ATU) != ''">
          <span>VAT ID <xsl:value-of select="$me/ATU"/></span>
        </xsl:if>
      </div>
    </xsl:if>
  </xsl:template>

  <!-- "Label: value" on its own line, or nothing when the value is empty. -->
  <xsl:template name="labelled">
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <xsl:if test="normalize-space($value) != ''">
      <div><xsl:value-of select="$label"/>: <xsl:value-of select="$value"/></div>
    </xsl:if>
  </xsl:template>

  <!-- A text with its line breaks kept: each line feed becomes <br>. The parser has
       already turned the file's CR LF into a line feed. -->
  <xsl:template name="lines">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '&#10;')">
        <xsl:value-of select="substring-before($text, '&#10;')"/>
        <br/>
        <xsl:call-template name="lines">
          <xsl:with-param name="text" select="substring-after($text, '&#10;')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$text"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
