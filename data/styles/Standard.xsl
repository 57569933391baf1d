<?xml version="1.0" encoding="UTF-8"?>
<!--
  Tallyvane: the standard invoice layout, a business letter on A4 for a window envelope.
  Positions are millimetres from the page's top-left corner: letterhead in the top 45 mm,
  the address field at 20/45 mm (85 x 45 mm, DIN 5008 form B: the return line in its top
  5 mm, a note zone of three lines and the address zone of six from 17.7 mm), the
  information block at 125/50 mm up to the right margin, the text from 98.5 mm, fold and punch marks in the left
  margin, and a footer with address, contact, bank and tax details on every printed page.
  Every fixed text is a variable below, so that a sheet for another language imports this
  one and overrides only those. Element names are those of the invoice file.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:output method="html" encoding="UTF-8" indent="yes"
              doctype-system="about:legacy-compat"/>

  <!-- A payment QR code as an image data URI; the program may pass it, empty means none. -->
  <xsl:param name="qr" select="''"/>
  <!-- The sum of the items and of each rate's items ("|19:1234.00|7:100.00|"), written as the
       amounts are, when the invoice has VAT lines and every item's amount is an amount. -->
  <xsl:param name="net" select="''"/>
  <xsl:param name="vatBases" select="''"/>
  <!-- Each line's amount in cents by its place ("|1:248000|2:86000|"), when every line's amount
       is an amount, and the decimal separator the amounts are written with: the PDF engine
       sums the lines of each page from them and carries the sum over the page break. -->
  <xsl:param name="lineCents" select="''"/>
  <xsl:param name="decimalSeparator" select="'.'"/>

  <!-- The language of the page and every fixed text on it. -->
  <xsl:variable name="lang" select="'en'"/>
  <xsl:variable name="label.number" select="'Number'"/>
  <xsl:variable name="label.date" select="'Date'"/>
  <xsl:variable name="label.customerVat" select="'Your VAT ID'"/>
  <xsl:variable name="label.email" select="'Email'"/>
  <xsl:variable name="label.phone" select="'Phone'"/>
  <xsl:variable name="label.fax" select="'Fax'"/>
  <xsl:variable name="label.mobile" select="'Mobile'"/>
  <xsl:variable name="label.position" select="'No.'"/>
  <xsl:variable name="label.description" select="'Description'"/>
  <xsl:variable name="label.amount" select="'Amount'"/>
  <xsl:variable name="label.bank" select="'Bank'"/>
  <xsl:variable name="label.iban" select="'IBAN'"/>
  <xsl:variable name="label.bic" select="'BIC'"/>
  <xsl:variable name="label.account" select="'Account no.'"/>
  <xsl:variable name="label.bankCode" select="'Bank code'"/>
  <xsl:variable name="label.vat" select="'VAT ID'"/>
  <xsl:variable name="label.signature" select="'Signature'"/>
  <xsl:variable name="label.scanToPay" select="'Scan to pay'"/>
  <xsl:variable name="label.page" select="'Page'"/>
  <xsl:variable name="label.of" select="'of'"/>
  <!-- The e-invoice data a customer reads on the page. -->
  <xsl:variable name="label.quantity" select="'Qty'"/>
  <xsl:variable name="label.deliveryDate" select="'Delivery date'"/>
  <xsl:variable name="label.period" select="'Service period'"/>
  <xsl:variable name="label.periodFrom" select="'from'"/>
  <xsl:variable name="label.periodUntil" select="'until'"/>
  <xsl:variable name="label.buyerReference" select="'Your reference'"/>
  <xsl:variable name="label.orderReference" select="'Your order'"/>
  <xsl:variable name="label.dueDate" select="'Payable by'"/>
  <xsl:variable name="label.creditNoteFor" select="'Credit note for invoice'"/>
  <xsl:variable name="label.correctionOf" select="'Correction of invoice'"/>
  <xsl:variable name="label.refersTo" select="'Refers to invoice'"/>
  <xsl:variable name="label.precedingDate" select="'of'"/>
  <xsl:variable name="label.credited" select="'The amount will be credited to your account.'"/>
  <xsl:variable name="label.unitPrice" select="'Unit price'"/>
  <xsl:variable name="label.vatRate" select="'VAT'"/>
  <xsl:variable name="label.net" select="'Net amount'"/>
  <xsl:variable name="label.vatBaseOf" select="'of'"/>
  <xsl:variable name="label.taxNumber" select="'Tax number'"/>
  <xsl:variable name="label.carried" select="'Carried forward'"/>
  <xsl:variable name="note.reverseCharge" select="'Reverse charge: the recipient is liable for the VAT'"/>
  <xsl:variable name="note.smallBusiness" select="'No VAT is charged (small business, &#xA7; 19 UStG)'"/>
  <xsl:variable name="note.intraCommunity" select="'Tax-exempt intra-community supply'"/>
  <!-- A quantity's decimal mark; the file writes a point. -->
  <xsl:variable name="decimalMark" select="'.'"/>
  <!-- Units (UN/ECE Recommendation 20 codes) as words, "|code:one:more"; any other code is
       shown as it is. -->
  <xsl:variable name="unitWords"
                select="concat('|HUR:hour:hours|MIN:minute:minutes|DAY:day:days|WEE:week:weeks',
                               '|MON:month:months|ANN:year:years|C62:piece:pieces|H87:piece:pieces',
                               '|LS:lump sum:lump sums|KGM:kg:kg|TNE:t:t|MTR:m:m|KMT:km:km',
                               '|MTK:m&#xB2;:m&#xB2;|MTQ:m&#xB3;:m&#xB3;|LTR:l:l|')"/>
  <xsl:variable name="monthNames"
                select="'|January|February|March|April|May|June|July|August|September|October|November|December|'"/>

  <xsl:variable name="me" select="/Invoice/Me"/>
  <xsl:variable name="eInvoice" select="/Invoice/EInvoice"/>
  <!-- Money the customer gets (a credit note, a negative total) or nothing to pay (a total of
       zero): no request to pay, no account to pay into. -->
  <xsl:variable name="totalText" select="normalize-space(/Invoice/Total)"/>
  <xsl:variable name="totalIsZero"
                select="contains($totalText, '0') and translate($totalText, '123456789', '') = $totalText
                        and translate($totalText, '0.,+- ', '') = ''"/>
  <xsl:variable name="credited"
                select="normalize-space($eInvoice/Type) = '381'
                        or (starts-with($totalText, '-') and not($totalIsZero))"/>
  <xsl:variable name="nothingToPay" select="$credited or $totalIsZero"/>
  <!-- Line items with a quantity or a unit get a column for them. -->
  <xsl:variable name="hasQuantities"
                select="/Invoice/Pos[normalize-space(concat(Quantity, Unit)) != '']"/>
  <xsl:variable name="items" select="/Invoice/Pos[normalize-space(VatFor) = '']"/>
  <xsl:variable name="hasUnitPrices" select="/Invoice/Pos[normalize-space(UnitPrice) != '']"/>
  <!-- More than one rate among the items: each item shows its own. -->
  <xsl:variable name="hasMixedRates"
                select="$items[normalize-space(VatRate) != '' and normalize-space(VatRate) != normalize-space($items[normalize-space(VatRate) != ''][1]/VatRate)]"/>
  <xsl:variable name="taxNumber" select="normalize-space(/Invoice/EInvoice/SellerTaxNumber)"/>
  <xsl:variable name="legalNote">
    <xsl:variable name="treatment" select="translate(normalize-space(/Invoice/EInvoice/VatTreatment), 'aeko', 'AEKO')"/>
    <xsl:variable name="reason"
                  select="translate(/Invoice/EInvoice/ExemptionReason, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ&#xC4;&#xD6;&#xDC;', 'abcdefghijklmnopqrstuvwxyz&#xE4;&#xF6;&#xFC;')"/>
    <!-- Unless the user's reason says it already. -->
    <xsl:choose>
      <xsl:when test="$treatment = 'AE' and not(contains($reason, 'reverse charge') or contains($reason, 'steuerschuldnerschaft'))">
        <xsl:value-of select="$note.reverseCharge"/>
      </xsl:when>
      <xsl:when test="$treatment = 'E' and normalize-space($reason) = ''">
        <xsl:value-of select="$note.smallBusiness"/>
      </xsl:when>
      <xsl:when test="$treatment = 'K' and not(contains($reason, 'intra-community') or contains($reason, 'innergemeinschaftlich'))">
        <xsl:value-of select="$note.intraCommunity"/>
      </xsl:when>
    </xsl:choose>
  </xsl:variable>
  <!-- The line data beyond quantity and unit: their page gets their styles. -->
  <xsl:variable name="showsLineData"
                select="$hasUnitPrices or $hasMixedRates or $net != '' or /Invoice/Pos[normalize-space(Description) != '']"/>
  <xsl:variable name="hasReferences"
                select="normalize-space(concat($eInvoice/DeliveryDate, $eInvoice/PeriodStart, $eInvoice/PeriodEnd, $eInvoice/BuyerReference, $eInvoice/OrderReference)) != ''"/>
  <!-- Only a page that shows e-invoice data gets their styles: any other page stays as it
       was. -->
  <xsl:variable name="showsEInvoiceData"
                select="$hasQuantities or $hasReferences
                        or normalize-space(concat($eInvoice/ExemptionReason, $eInvoice/DueDate, $eInvoice/PrecedingInvoice)) != ''
                        or $showsLineData or $legalNote != '' or $taxNumber != ''"/>
  <xsl:variable name="customer" select="/Invoice/Customer"/>
  <xsl:variable name="salutation" select="normalize-space($customer/Salutation)"/>
  <!-- A salutation ending in a comma opens the letter; any other stands in the address. -->
  <xsl:variable name="salutationOpens"
                select="substring($salutation, string-length($salutation)) = ','"/>

  <!-- The customer's address lines, counted as the program counts them (AddressLines): the
       salutation when it stands in the address, name and street lines, the place lines in
       the country's order, the country. The window shows nine; the program refuses to print
       an address of more. -->
  <xsl:variable name="customerOrder">
    <xsl:call-template name="orderOf">
      <xsl:with-param name="country" select="$customer/Country"/>
    </xsl:call-template>
  </xsl:variable>
  <xsl:variable name="salutationLines" select="number($salutation != '' and not($salutationOpens))"/>
  <xsl:variable name="addressLines"
                select="$salutationLines
                        + count($customer/Name[normalize-space(.) != ''])
                        + count($customer/Street[normalize-space(.) != ''])
                        + number(normalize-space($customer/Country) != '')
                        + number($customerOrder = 'de' and normalize-space(concat($customer/ZIP, $customer/City)) != '')
                        + number($customerOrder = 'de' and normalize-space($customer/State) != '')
                        + number($customerOrder = 'na' and normalize-space(concat($customer/City, $customer/State, $customer/ZIP)) != '')
                        + number($customerOrder = 'uk' and normalize-space($customer/City) != '')
                        + number($customerOrder = 'uk' and normalize-space($customer/State) != '')
                        + number($customerOrder = 'uk' and normalize-space($customer/ZIP) != '')"/>

  <!-- For comparing country names: the program folds the same letters. -->
  <xsl:variable name="upperCase" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ&#xC4;&#xD6;&#xDC;&#x1E9E;'"/>
  <xsl:variable name="lowerCase" select="'abcdefghijklmnopqrstuvwxyz&#xE4;&#xF6;&#xFC;&#xDF;'"/>

  <xsl:template match="/">
    <xsl:apply-templates select="Invoice"/>
  </xsl:template>

  <xsl:template match="Invoice">
    <html lang="{$lang}">
      <head>
        <title>
          <xsl:value-of select="normalize-space(concat(Kind, ' ', InvoiceNumber))"/>
        </title>
        <xsl:call-template name="css"/>
        <xsl:if test="$showsEInvoiceData">
          <xsl:call-template name="eInvoiceCss"/>
        </xsl:if>
      </head>
      <body>
        <div class="sheet">
          <xsl:call-template name="letterhead"/>
          <xsl:call-template name="window"/>
          <xsl:call-template name="information"/>
          <div class="mark fold1"></div>
          <div class="mark punch"></div>
          <div class="mark fold2"></div>
          <xsl:call-template name="footer"/>
          <!-- Every page has the same margins (a browser places the fixed footer by the first
               page's): the repeated table header is the top margin of the pages after the
               first, the repeated table footer keeps the footer's room free of text. -->
          <table class="flow">
            <thead><tr><td><div class="top-room"></div></td></tr></thead>
            <tfoot><tr><td><div class="footer-room"></div></td></tr></tfoot>
            <tbody><tr><td class="content"><xsl:call-template name="text"/></td></tr></tbody>
          </table>
        </div>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="css">
    <style type="text/css">
      @page {
        size: A4;
        margin: 0 0 25mm 0;
      }
      /* The PDF engine names the pages "numbered" when there is more than one. */
      @page numbered {
        @bottom-right {
          content: "<xsl:value-of select="$label.page"/> " counter(page) " <xsl:value-of select="$label.of"/> " counter(pages);
          /* Under the footer, well clear of the edge that printers cannot reach. */
          margin-right: 20mm; padding-top: 3mm; vertical-align: top;
          font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif;
          font-size: 7pt; color: #1d1d1f;
        }
      }
      /* The first page is the letter itself: the number begins on the second. */
      @page numbered:first {
        @bottom-right { content: none; }
      }
      html { background: #ffffff; }
      body {
        margin: 0;
        color: #1d1d1f;
        font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif;
        font-size: 10pt;
        line-height: 1.3;
      }
      .sheet { position: relative; width: 210mm; padding-top: 83.5mm; }
      @media screen {
        html { background: #e6e6e6; }
        .sheet {
          margin: 8mm auto; min-height: 297mm; background: #ffffff;
          box-shadow: 0 0 3mm rgba(0, 0, 0, 0.25);
        }
      }
      p { margin: 0 0 3mm 0; }
      .letterhead {
        position: absolute; top: 12mm; left: 25mm; right: 20mm; height: 31mm;
        overflow: hidden; text-align: right; font-size: 9pt; line-height: 1.3;
      }
      .letterhead .name { font-size: 14pt; font-weight: bold; line-height: 1.2; }
      .letterhead .name + .name { font-size: 10pt; font-weight: normal; }
      .window {
        position: absolute; top: 45mm; left: 20mm; width: 85mm; height: 45mm;
        overflow: hidden;
      }
      /* One line of 5 mm right above the address, never two: the sheet picks a smaller size
         or leaves the street out for a long one, and what still does not fit is cut at the
         end. */
      .returnline {
        position: absolute; top: 12.7mm; left: 5mm; right: 5mm; height: 5mm;
        display: flex; flex-direction: column; justify-content: flex-end;
        font-size: 7pt; line-height: 1.2; color: #333333;
      }
      .returnline.small { font-size: 6pt; }
      .returnline.noted { top: 8.2mm; }
      .returnline.lines8 { top: 3.7mm; }
      .returnline.lines9 { top: 1mm; }
      .returnline div { white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }
      .returnline span { border-bottom: 0.3pt solid #666666; }
      /* Six lines from the top of the address zone (17.7 mm); a salutation in the address
         stands in the note zone above them, and longer addresses reach up into it, with a
         tighter line for nine. The ninth line ends at 44.7 mm. */
      .recipient {
        position: absolute; top: 17.7mm; left: 5mm; right: 5mm;
        font-size: 10pt; line-height: 4.5mm;
      }
      .recipient.noted { top: 13.2mm; }
      .recipient.lines8 { top: 8.7mm; }
      .recipient.lines9 { top: 6.9mm; line-height: 4.2mm; }
      .recipient div { white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }
      /* The window holds nine; the program refuses to print an address of more. */
      .recipient div:nth-child(n+10) { display: none; }
      .recipient .long { font-size: 9pt; }
      .recipient .longer { font-size: 8pt; }
      /* Up to the right margin, as the text below; a long value wraps. */
      .information {
        position: absolute; top: 50mm; left: 125mm; width: 65mm; font-size: 9pt;
      }
      .information table { border-collapse: collapse; }
      .information td { padding: 0 0 0.6mm 0; vertical-align: top; overflow-wrap: anywhere; }
      .information td.label { color: #555555; padding-right: 3mm; white-space: nowrap; }
      .information td.long { font-size: 8pt; }
      .mark { display: none; }
      table.flow { width: 100%; border-collapse: collapse; }
      table.flow > * > tr > td { padding: 0 20mm 0 25mm; }
      table.flow > thead { display: table-header-group; }
      table.flow > tfoot { display: table-footer-group; }
      .top-room { height: 15mm; }
      .footer-room { height: 0; }
      h1 { font-size: 14pt; margin: 0 0 3mm 0; break-after: avoid; page-break-after: avoid; }
      .subject { font-weight: bold; margin-bottom: 5mm; }
      /* The opening goes with the subject and the first rows of the items, never alone at
         the foot of a page. */
      .subject, .opening { break-after: avoid; page-break-after: avoid; }
      .opening { margin-bottom: 4mm; }
      table.items tbody tr:first-child { break-after: avoid; page-break-after: avoid; }
      table.items { width: 100%; border-collapse: collapse; margin: 2mm 0 5mm 0; }
      table.items thead { display: table-header-group; }
      table.items th {
        text-align: left; font-weight: bold;
        border-bottom: 0.8pt solid #1d1d1f; padding: 1mm 2mm;
      }
      table.items td {
        padding: 1mm 2mm; border-bottom: 0.3pt solid #cccccc; vertical-align: top;
      }
      table.items tr { break-inside: avoid; page-break-inside: avoid; }
      table.items .number { width: 9mm; color: #555555; }
      table.items td.amount { text-align: right; white-space: nowrap; width: 30mm; }
      table.items th.amount { text-align: right; }
      table.items .currency { white-space: nowrap; width: 10mm; }
      /* The PDF engine adds these where the items run over a page break. */
      table.items tr.carried td { font-style: italic; color: #555555; }
      table.items tr.carried.closing td { border-top: 0.8pt solid #1d1d1f; }
      table.items tr.total td {
        font-weight: bold; border-top: 0.8pt solid #1d1d1f;
        border-bottom: 2pt double #1d1d1f;
      }
      .payment { display: flex; align-items: flex-start; margin-bottom: 4mm; break-inside: avoid; }
      .payment .details { flex: 1; }
      .bank { border-collapse: collapse; }
      .bank td { padding: 0 4mm 0.5mm 0; }
      .bank td.label { color: #555555; }
      .qr { text-align: center; font-size: 7pt; color: #555555; margin-left: 5mm; }
      .qr img { display: block; width: 28mm; height: 28mm; }
      /* Greeting, signature and signer together, and with the text or the total before
         them: a last page never holds them alone. */
      .closing {
        break-inside: avoid; page-break-inside: avoid;
        break-before: avoid; page-break-before: avoid; margin-top: 4mm;
      }
      .signature img { display: block; max-height: 13mm; max-width: 60mm; margin: 1mm 0 1mm 0; }
      /* A table, not a flex row: the PDF engine lays tables out as browsers do. */
      .footer {
        position: absolute; bottom: 10mm; left: 25mm; right: 20mm;
        /* As wide as the text above it: a positioned table would only be as wide as its cells. */
        display: table; width: 165mm; border-top: 0.3pt solid #999999; padding-top: 1.5mm;
        font-size: 6.5pt; line-height: 1.3; color: #555555;
      }
      .footer .column {
        display: table-cell; vertical-align: top; white-space: nowrap; padding-right: 4mm;
      }
      .footer .column:last-child { padding-right: 0; }
      .footer .address { white-space: normal; }
      @media print {
        html, body { background: none; }
        .mark {
          display: block; position: absolute; left: 4mm; width: 6mm;
          border-top: 0.3pt solid #777777;
        }
        .fold1 { top: 105mm; }
        .punch { top: 148.5mm; width: 9mm; }
        .fold2 { top: 210mm; }
        /* Fixed: on every printed page, in browsers and in the PDF engine alike. */
        .footer { position: fixed; bottom: 0; }
        .footer-room { height: 22mm; }
      }
    </style>
  </xsl:template>

  <xsl:template name="eInvoiceCss">
    <style type="text/css">
      .preceding { margin: -2mm 0 3mm 0; }
      /* Delivery, period and references go with the text below them. */
      table.references {
        border-collapse: collapse; margin: 0 0 4mm 0; break-after: avoid; page-break-after: avoid;
      }
      table.references td { padding: 0 4mm 0.5mm 0; vertical-align: top; }
      table.references td.label { color: #555555; white-space: nowrap; }
      /* As narrow as their content: the description keeps the room, the amounts their place.
         No percentage width here: under the head that spans both, the PDF engine then made
         the two columns narrower than a short quantity and its unit, printed over the text. */
      table.items .quantity { white-space: nowrap; text-align: right; padding-right: 1mm; }
      table.items th.quantity { text-align: left; }
      table.items .unit { white-space: nowrap; padding-left: 0; }
      .exemption { break-before: avoid; page-break-before: avoid; }
      /* A heading as wide as its column: no column is printed over another. */
      table.items th { white-space: nowrap; }
      table.items .description { font-size: 8.5pt; color: #555555; margin-top: 0.5mm; }
      table.items .price, table.items .rate { width: 1%; white-space: nowrap; text-align: right; }
      table.items tr.net td { border-top: 0.8pt solid #1d1d1f; }
    </style>
  </xsl:template>

  <!-- Every Name line, then the address, top right. -->
  <xsl:template name="letterhead">
    <div class="letterhead">
      <xsl:for-each select="$me/Name[normalize-space(.) != '']">
        <div class="name"><xsl:value-of select="."/></div>
      </xsl:for-each>
      <xsl:call-template name="address">
        <xsl:with-param name="party" select="$me"/>
      </xsl:call-template>
    </div>
  </xsl:template>

  <!-- The issuer's Name lines on one line, joined with ", ". -->
  <xsl:template name="issuerNames">
    <xsl:for-each select="$me/Name[normalize-space(.) != '']">
      <xsl:if test="position() != 1">, </xsl:if>
      <xsl:value-of select="."/>
    </xsl:for-each>
  </xsl:template>

  <!-- The address field of the envelope's window: the return line, then the recipient. -->
  <xsl:template name="window">
    <!-- How far the address reaches up into the note zone, the return line right above it. -->
    <xsl:variable name="layout">
      <xsl:choose>
        <xsl:when test="$addressLines >= 9">lines9</xsl:when>
        <xsl:when test="$addressLines = 8">lines8</xsl:when>
        <xsl:when test="$addressLines = 7 or $salutationLines = 1">noted</xsl:when>
      </xsl:choose>
    </xsl:variable>
    <div class="window">
      <div class="returnline">
        <xsl:variable name="names">
          <xsl:call-template name="issuerNames"/>
        </xsl:variable>
        <xsl:variable name="streets">
          <xsl:for-each select="$me/Street[normalize-space(.) != '']">
            <xsl:if test="position() != 1">, </xsl:if>
            <xsl:value-of select="normalize-space(.)"/>
          </xsl:for-each>
        </xsl:variable>
        <xsl:variable name="place">
          <xsl:call-template name="place">
            <xsl:with-param name="party" select="$me"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:variable name="full">
          <xsl:call-template name="joined">
            <xsl:with-param name="first" select="$names"/>
            <xsl:with-param name="second">
              <xsl:call-template name="joined">
                <xsl:with-param name="first" select="$streets"/>
                <xsl:with-param name="second" select="$place"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
        </xsl:variable>
        <!-- About 64 characters fit the 75 mm at 6 pt, 54 at 7 pt; a longer line leaves out
             the street. -->
        <xsl:variable name="returnLine">
          <xsl:choose>
            <xsl:when test="string-length($full) &lt;= 64 or string($streets) = ''">
              <xsl:value-of select="$full"/>
            </xsl:when>
            <xsl:otherwise>
              <xsl:call-template name="joined">
                <xsl:with-param name="first" select="$names"/>
                <xsl:with-param name="second" select="$place"/>
              </xsl:call-template>
            </xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:variable name="size">
          <xsl:if test="string-length($returnLine) > 54">small</xsl:if>
        </xsl:variable>
        <xsl:attribute name="class">
          <xsl:value-of select="normalize-space(concat('returnline ', $size, ' ', $layout))"/>
        </xsl:attribute>
        <xsl:if test="$returnLine != ''">
          <div><span><xsl:value-of select="$returnLine"/></span></div>
        </xsl:if>
      </div>
      <div class="{normalize-space(concat('recipient ', $layout))}">
        <xsl:if test="$salutationLines = 1">
          <div class="salutation"><xsl:value-of select="$salutation"/></div>
        </xsl:if>
        <xsl:for-each select="$customer/Name[normalize-space(.) != '']">
          <xsl:call-template name="line">
            <xsl:with-param name="text" select="normalize-space(.)"/>
          </xsl:call-template>
        </xsl:for-each>
        <xsl:call-template name="address">
          <xsl:with-param name="party" select="$customer"/>
        </xsl:call-template>
      </div>
    </div>
  </xsl:template>

  <!-- first, ", ", second; or the one that is not empty. -->
  <xsl:template name="joined">
    <xsl:param name="first"/>
    <xsl:param name="second"/>
    <xsl:value-of select="$first"/>
    <xsl:if test="string($first) != '' and string($second) != ''">, </xsl:if>
    <xsl:value-of select="$second"/>
  </xsl:template>

  <!-- The order a country writes its addresses in: 'na' (United States, Canada: "City, State
       ZIP"), 'uk' (town, county and postcode on lines of their own) or 'de' ("ZIP City",
       the state below). The names are those the program knows (AddressLines). -->
  <xsl:template name="orderOf">
    <xsl:param name="country"/>
    <xsl:variable name="c"
                  select="translate(normalize-space(translate($country, '.', '')), $upperCase, $lowerCase)"/>
    <xsl:choose>
      <xsl:when test="$c = 'us' or $c = 'usa' or $c = 'united states'
                      or $c = 'united states of america' or $c = 'vereinigte staaten'
                      or $c = 'vereinigte staaten von amerika' or $c = 'ca' or $c = 'canada'
                      or $c = 'kanada'">na</xsl:when>
      <xsl:when test="$c = 'uk' or $c = 'gb' or $c = 'united kingdom' or $c = 'great britain'
                      or $c = 'england' or $c = 'scotland' or $c = 'wales'
                      or $c = 'northern ireland' or $c = 'vereinigtes k&#xF6;nigreich'
                      or $c = 'gro&#xDF;britannien' or $c = 'grossbritannien'">uk</xsl:when>
      <xsl:otherwise>de</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The place of one party on one line, for the return line. -->
  <xsl:template name="place">
    <xsl:param name="party"/>
    <xsl:variable name="order">
      <xsl:call-template name="orderOf">
        <xsl:with-param name="country" select="$party/Country"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$order = 'na'">
        <xsl:call-template name="northAmericanPlace">
          <xsl:with-param name="party" select="$party"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="$order = 'uk'">
        <xsl:value-of select="normalize-space(concat($party/City, ' ', $party/ZIP))"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="normalize-space(concat($party/ZIP, ' ', $party/City))"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- "City, State ZIP", or what of it there is. -->
  <xsl:template name="northAmericanPlace">
    <xsl:param name="party"/>
    <xsl:call-template name="joined">
      <xsl:with-param name="first" select="normalize-space($party/City)"/>
      <xsl:with-param name="second" select="normalize-space(concat($party/State, ' ', $party/ZIP))"/>
    </xsl:call-template>
  </xsl:template>

  <!-- One line of an address, smaller when it is long (about 38 characters fit the window at
       10 pt), never under 8 pt; nothing when empty. -->
  <xsl:template name="line">
    <xsl:param name="text"/>
    <xsl:if test="$text != ''">
      <div>
        <xsl:choose>
          <xsl:when test="string-length($text) > 43">
            <xsl:attribute name="class">longer</xsl:attribute>
          </xsl:when>
          <xsl:when test="string-length($text) > 38">
            <xsl:attribute name="class">long</xsl:attribute>
          </xsl:when>
        </xsl:choose>
        <xsl:value-of select="$text"/>
      </div>
    </xsl:if>
  </xsl:template>

  <!-- Street lines, the place in the country's order, the country of one party. -->
  <xsl:template name="address">
    <xsl:param name="party"/>
    <xsl:variable name="order">
      <xsl:call-template name="orderOf">
        <xsl:with-param name="country" select="$party/Country"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:for-each select="$party/Street[normalize-space(.) != '']">
      <xsl:call-template name="line">
        <xsl:with-param name="text" select="normalize-space(.)"/>
      </xsl:call-template>
    </xsl:for-each>
    <xsl:choose>
      <xsl:when test="$order = 'na'">
        <xsl:call-template name="line">
          <xsl:with-param name="text">
            <xsl:call-template name="northAmericanPlace">
              <xsl:with-param name="party" select="$party"/>
            </xsl:call-template>
          </xsl:with-param>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="$order = 'uk'">
        <xsl:call-template name="line">
          <xsl:with-param name="text" select="normalize-space($party/City)"/>
        </xsl:call-template>
        <xsl:call-template name="line">
          <xsl:with-param name="text" select="normalize-space($party/State)"/>
        </xsl:call-template>
        <xsl:call-template name="line">
          <xsl:with-param name="text" select="normalize-space($party/ZIP)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="line">
          <xsl:with-param name="text" select="normalize-space(concat($party/ZIP, ' ', $party/City))"/>
        </xsl:call-template>
        <xsl:call-template name="line">
          <xsl:with-param name="text" select="normalize-space($party/State)"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
    <xsl:call-template name="line">
      <xsl:with-param name="text" select="normalize-space($party/Country)"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Number, date, the customer's VAT ID and the issuer's contact lines. -->
  <xsl:template name="information">
    <div class="information">
      <xsl:if test="normalize-space(concat(InvoiceNumber, InvoiceDate, $customer/ATU, $me/Email, $me/Phone, $me/Fax, $me/Mobile)) != ''">
        <table>
          <xsl:call-template name="row">
            <xsl:with-param name="shrink" select="true()"/>
            <xsl:with-param name="label" select="$label.number"/>
            <xsl:with-param name="value" select="InvoiceNumber"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="shrink" select="true()"/>
            <xsl:with-param name="label" select="$label.date"/>
            <xsl:with-param name="value" select="InvoiceDate"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="shrink" select="true()"/>
            <xsl:with-param name="label" select="$label.customerVat"/>
            <xsl:with-param name="value" select="$customer/ATU"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="shrink" select="true()"/>
            <xsl:with-param name="label" select="$label.email"/>
            <xsl:with-param name="value" select="$me/Email"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="shrink" select="true()"/>
            <xsl:with-param name="label" select="$label.phone"/>
            <xsl:with-param name="value" select="$me/Phone"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="shrink" select="true()"/>
            <xsl:with-param name="label" select="$label.fax"/>
            <xsl:with-param name="value" select="$me/Fax"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="shrink" select="true()"/>
            <xsl:with-param name="label" select="$label.mobile"/>
            <xsl:with-param name="value" select="$me/Mobile"/>
          </xsl:call-template>
        </table>
      </xsl:if>
    </div>
  </xsl:template>

  <!-- The letter's text below the address field. -->
  <xsl:template name="text">
    <xsl:variable name="heading" select="normalize-space(concat(Kind, ' ', InvoiceNumber))"/>
    <xsl:if test="$heading != ''">
      <h1><xsl:value-of select="$heading"/></h1>
    </xsl:if>
    <xsl:call-template name="precedingInvoice"/>
    <xsl:if test="normalize-space(Subject) != ''">
      <div class="subject">
        <xsl:call-template name="lines">
          <xsl:with-param name="text" select="Subject"/>
        </xsl:call-template>
      </div>
    </xsl:if>
    <xsl:if test="$hasReferences">
      <table class="references">
        <xsl:call-template name="references"/>
      </table>
    </xsl:if>
    <xsl:if test="$salutationOpens">
      <p class="opening"><xsl:value-of select="$salutation"/></p>
    </xsl:if>
    <xsl:call-template name="items"/>
    <xsl:if test="normalize-space($eInvoice/ExemptionReason) != ''">
      <p class="exemption">
        <xsl:call-template name="lines">
          <xsl:with-param name="text" select="$eInvoice/ExemptionReason"/>
        </xsl:call-template>
      </p>
    </xsl:if>
    <xsl:if test="$legalNote != ''">
      <p class="exemption note"><xsl:value-of select="$legalNote"/></p>
    </xsl:if>
    <xsl:call-template name="payment"/>
    <xsl:if test="normalize-space(Comment) != ''">
      <p class="comment">
        <xsl:call-template name="lines">
          <xsl:with-param name="text" select="Comment"/>
        </xsl:call-template>
      </p>
    </xsl:if>
    <xsl:call-template name="closing"/>
  </xsl:template>

  <!-- The line items and the total; amounts right-aligned, the currency beside them. -->
  <xsl:template name="items">
    <xsl:if test="Pos or normalize-space(Total) != ''">
      <table class="items">
        <xsl:if test="$lineCents != ''">
          <xsl:attribute name="data-carried-label"><xsl:value-of select="$label.carried"/></xsl:attribute>
          <xsl:attribute name="data-currency"><xsl:value-of select="/Invoice/Currency"/></xsl:attribute>
          <xsl:attribute name="data-decimal-separator"><xsl:value-of select="$decimalSeparator"/></xsl:attribute>
        </xsl:if>
        <thead>
          <tr>
            <th class="number"><xsl:value-of select="$label.position"/></th>
            <xsl:if test="$hasQuantities">
              <th class="quantity" colspan="2"><xsl:value-of select="$label.quantity"/></th>
            </xsl:if>
            <th class="text"><xsl:value-of select="$label.description"/></th>
            <xsl:if test="$hasUnitPrices">
              <th class="price"><xsl:value-of select="$label.unitPrice"/></th>
            </xsl:if>
            <xsl:if test="$hasMixedRates">
              <th class="rate"><xsl:value-of select="$label.vatRate"/></th>
            </xsl:if>
            <th class="amount"><xsl:value-of select="$label.amount"/></th>
            <th class="currency"></th>
          </tr>
        </thead>
        <tbody>
          <xsl:for-each select="Pos">
            <xsl:variable name="vatFor" select="normalize-space(VatFor)"/>
            <!-- The items' sum before the first VAT line. -->
            <xsl:if test="$net != '' and $vatFor != '' and not(preceding-sibling::Pos[normalize-space(VatFor) != ''])">
              <xsl:call-template name="sumRow">
                <xsl:with-param name="class" select="'net'"/>
                <xsl:with-param name="label" select="$label.net"/>
                <xsl:with-param name="amount" select="$net"/>
              </xsl:call-template>
            </xsl:if>
            <tr>
              <xsl:if test="$lineCents != ''">
                <xsl:attribute name="data-cents">
                  <xsl:value-of select="substring-before(substring-after($lineCents, concat('|', position(), ':')), '|')"/>
                </xsl:attribute>
              </xsl:if>
              <td class="number"><xsl:value-of select="position()"/></td>
              <xsl:if test="$hasQuantities">
                <td class="quantity">
                  <xsl:value-of select="translate(normalize-space(Quantity), '.', $decimalMark)"/>
                </td>
                <td class="unit">
                  <xsl:call-template name="unit">
                    <xsl:with-param name="code" select="normalize-space(Unit)"/>
                    <xsl:with-param name="quantity" select="normalize-space(Quantity)"/>
                  </xsl:call-template>
                </td>
              </xsl:if>
              <td class="text">
                <xsl:value-of select="Text"/>
                <!-- A VAT line says what it is the VAT of. -->
                <xsl:variable name="base"
                              select="substring-before(substring-after($vatBases, concat('|', $vatFor, ':')), '|')"/>
                <xsl:if test="$vatFor != '' and $base != ''">
                  <xsl:value-of select="concat(' ', $label.vatBaseOf, ' ', $base)"/>
                </xsl:if>
                <xsl:if test="normalize-space(Description) != ''">
                  <div class="description">
                    <xsl:call-template name="lines">
                      <xsl:with-param name="text" select="Description"/>
                    </xsl:call-template>
                  </div>
                </xsl:if>
              </td>
              <xsl:if test="$hasUnitPrices">
                <td class="price"><xsl:value-of select="UnitPrice"/></td>
              </xsl:if>
              <xsl:if test="$hasMixedRates">
                <td class="rate">
                  <xsl:if test="$vatFor = '' and normalize-space(VatRate) != ''">
                    <xsl:value-of select="concat(translate(normalize-space(VatRate), '.', $decimalMark), '&#xA0;%')"/>
                  </xsl:if>
                </td>
              </xsl:if>
              <td class="amount"><xsl:value-of select="Amount"/></td>
              <td class="currency">
                <xsl:if test="normalize-space(Amount) != ''">
                  <xsl:value-of select="/Invoice/Currency"/>
                </xsl:if>
              </td>
            </tr>
          </xsl:for-each>
          <xsl:if test="normalize-space(Total) != ''">
            <xsl:call-template name="sumRow">
              <xsl:with-param name="class" select="'total'"/>
              <xsl:with-param name="label" select="TotalName"/>
              <xsl:with-param name="amount" select="Total"/>
            </xsl:call-template>
          </xsl:if>
        </tbody>
      </table>
    </xsl:if>
  </xsl:template>

  <!-- A row of the items table with a sum, its optional columns empty. -->
  <xsl:template name="sumRow">
    <xsl:param name="class"/>
    <xsl:param name="label"/>
    <xsl:param name="amount"/>
    <tr class="{$class}">
      <td class="number"></td>
      <xsl:if test="$hasQuantities">
        <td class="quantity"></td>
        <td class="unit"></td>
      </xsl:if>
      <td class="text"><xsl:value-of select="$label"/></td>
      <xsl:if test="$hasUnitPrices">
        <td class="price"></td>
      </xsl:if>
      <xsl:if test="$hasMixedRates">
        <td class="rate"></td>
      </xsl:if>
      <td class="amount"><xsl:value-of select="$amount"/></td>
      <td class="currency"><xsl:value-of select="/Invoice/Currency"/></td>
    </tr>
  </xsl:template>

  <!-- The request to pay, the account to pay into and, when given, the QR code beside it. -->
  <xsl:template name="payment">
    <xsl:variable name="hasBank"
                  select="normalize-space(concat($me/BankName, $me/IBAN, $me/BIC, $me/AccountNumber, $me/BankCode)) != ''"/>
    <xsl:variable name="due" select="normalize-space($eInvoice/DueDate)"/>
    <xsl:if test="$credited">
      <div class="payment">
        <div class="details">
          <p class="pay"><xsl:value-of select="$label.credited"/></p>
        </div>
      </div>
    </xsl:if>
    <xsl:if test="not($nothingToPay)
                  and (normalize-space(PleasePayHere) != '' or $hasBank or $qr != '' or $due != '')">
      <div class="payment">
        <div class="details">
          <xsl:if test="normalize-space(PleasePayHere) != ''">
            <p class="pay">
              <xsl:call-template name="lines">
                <xsl:with-param name="text" select="PleasePayHere"/>
              </xsl:call-template>
            </p>
          </xsl:if>
          <xsl:if test="$due != ''">
            <p class="due">
              <xsl:value-of select="$label.dueDate"/>
              <xsl:text> </xsl:text>
              <xsl:call-template name="date">
                <xsl:with-param name="iso" select="$due"/>
              </xsl:call-template>
            </p>
          </xsl:if>
          <xsl:if test="$hasBank">
            <table class="bank">
              <xsl:call-template name="bankRows">
                <xsl:with-param name="all" select="normalize-space($me/IBAN) = ''"/>
              </xsl:call-template>
            </table>
          </xsl:if>
        </div>
        <xsl:if test="$qr != ''">
          <div class="qr">
            <img class="qr" src="{$qr}" alt="{$label.scanToPay}"/>
            <xsl:value-of select="$label.scanToPay"/>
          </div>
        </xsl:if>
      </div>
    </xsl:if>
  </xsl:template>

  <!-- The account to pay into: bank, IBAN and BIC, and the account number and bank code
       only when there is no IBAN (the footer gives them all). -->
  <xsl:template name="bankRows">
    <xsl:param name="all"/>
    <xsl:call-template name="row">
      <xsl:with-param name="label" select="$label.bank"/>
      <xsl:with-param name="value" select="$me/BankName"/>
    </xsl:call-template>
    <xsl:call-template name="row">
      <xsl:with-param name="label" select="$label.iban"/>
      <xsl:with-param name="value" select="$me/IBAN"/>
    </xsl:call-template>
    <xsl:call-template name="row">
      <xsl:with-param name="label" select="$label.bic"/>
      <xsl:with-param name="value" select="$me/BIC"/>
    </xsl:call-template>
    <xsl:if test="$all">
      <xsl:call-template name="row">
        <xsl:with-param name="label" select="$label.account"/>
        <xsl:with-param name="value" select="$me/AccountNumber"/>
      </xsl:call-template>
      <xsl:call-template name="row">
        <xsl:with-param name="label" select="$label.bankCode"/>
        <xsl:with-param name="value" select="$me/BankCode"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- Greeting, signature and the signer: the Name lines after the first (the person) when
       there are several, else the one line. -->
  <xsl:template name="closing">
    <xsl:variable name="names" select="$me/Name[normalize-space(.) != '']"/>
    <xsl:if test="normalize-space(Greetings) != '' or normalize-space(Signature) != '' or $names">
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
            <img src="{Signature}" alt="{$label.signature}"/>
          </div>
        </xsl:if>
        <xsl:if test="$names">
          <div class="signer">
            <xsl:for-each select="$names[position() > 1 or last() = 1]">
              <div><xsl:value-of select="."/></div>
            </xsl:for-each>
          </div>
        </xsl:if>
      </div>
    </xsl:if>
  </xsl:template>

  <!-- The foot of every printed page in columns: address, contact, bank, tax. -->
  <xsl:template name="footer">
    <xsl:variable name="hasAddress"
                  select="$me/Name[normalize-space(.) != ''] or $me/Street[normalize-space(.) != ''] or normalize-space(concat($me/ZIP, $me/City, $me/State, $me/Country)) != ''"/>
    <xsl:variable name="hasContact"
                  select="normalize-space(concat($me/Email, $me/Phone, $me/Fax, $me/Mobile)) != ''"/>
    <xsl:variable name="hasBank"
                  select="normalize-space(concat($me/BankName, $me/IBAN, $me/BIC, $me/AccountNumber, $me/BankCode)) != ''"/>
    <xsl:variable name="hasTax" select="normalize-space($me/ATU) != '' or $taxNumber != ''"/>
    <xsl:if test="$hasAddress or $hasContact or $hasBank or $hasTax">
      <div class="footer">
        <xsl:if test="$hasAddress">
          <div class="column address">
            <xsl:if test="$me/Name[normalize-space(.) != '']">
              <div><xsl:call-template name="issuerNames"/></div>
            </xsl:if>
            <xsl:call-template name="address">
              <xsl:with-param name="party" select="$me"/>
            </xsl:call-template>
          </div>
        </xsl:if>
        <xsl:if test="$hasContact">
          <div class="column contact">
            <xsl:call-template name="labelled">
              <xsl:with-param name="label" select="$label.email"/>
              <xsl:with-param name="value" select="$me/Email"/>
            </xsl:call-template>
            <xsl:call-template name="labelled">
              <xsl:with-param name="label" select="$label.phone"/>
              <xsl:with-param name="value" select="$me/Phone"/>
            </xsl:call-template>
            <xsl:call-template name="labelled">
              <xsl:with-param name="label" select="$label.fax"/>
              <xsl:with-param name="value" select="$me/Fax"/>
            </xsl:call-template>
            <xsl:call-template name="labelled">
              <xsl:with-param name="label" select="$label.mobile"/>
              <xsl:with-param name="value" select="$me/Mobile"/>
            </xsl:call-template>
          </div>
        </xsl:if>
        <xsl:if test="$hasBank">
          <div class="column bank">
            <xsl:call-template name="labelled">
              <xsl:with-param name="label" select="$label.bank"/>
              <xsl:with-param name="value" select="$me/BankName"/>
            </xsl:call-template>
            <xsl:call-template name="labelled">
              <xsl:with-param name="label" select="$label.iban"/>
              <xsl:with-param name="value" select="$me/IBAN"/>
            </xsl:call-template>
            <xsl:call-template name="labelled">
              <xsl:with-param name="label" select="$label.bic"/>
              <xsl:with-param name="value" select="$me/BIC"/>
            </xsl:call-template>
            <xsl:call-template name="labelled">
              <xsl:with-param name="label" select="$label.account"/>
              <xsl:with-param name="value" select="$me/AccountNumber"/>
            </xsl:call-template>
            <xsl:call-template name="labelled">
              <xsl:with-param name="label" select="$label.bankCode"/>
              <xsl:with-param name="value" select="$me/BankCode"/>
            </xsl:call-template>
          </div>
        </xsl:if>
        <xsl:if test="$hasTax">
          <div class="column tax">
            <xsl:call-template name="labelled">
              <xsl:with-param name="label" select="$label.vat"/>
              <xsl:with-param name="value" select="$me/ATU"/>
            </xsl:call-template>
            <xsl:call-template name="labelled">
              <xsl:with-param name="label" select="$label.taxNumber"/>
              <xsl:with-param name="value" select="$taxNumber"/>
            </xsl:call-template>
          </div>
        </xsl:if>
      </div>
    </xsl:if>
  </xsl:template>

  <!-- Under the heading: the invoice a credit note or a correction refers to. -->
  <xsl:template name="precedingInvoice">
    <xsl:variable name="number" select="normalize-space($eInvoice/PrecedingInvoice)"/>
    <xsl:if test="$number != ''">
      <xsl:variable name="type" select="normalize-space($eInvoice/Type)"/>
      <p class="preceding">
        <xsl:choose>
          <xsl:when test="$type = '381'"><xsl:value-of select="$label.creditNoteFor"/></xsl:when>
          <xsl:when test="$type = '384'"><xsl:value-of select="$label.correctionOf"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="$label.refersTo"/></xsl:otherwise>
        </xsl:choose>
        <xsl:text> </xsl:text>
        <xsl:value-of select="$number"/>
        <xsl:variable name="date" select="normalize-space($eInvoice/PrecedingDate)"/>
        <xsl:if test="$date != ''">
          <xsl:value-of select="concat(' ', $label.precedingDate, ' ')"/>
          <xsl:call-template name="date">
            <xsl:with-param name="iso" select="$date"/>
          </xsl:call-template>
        </xsl:if>
      </p>
    </xsl:if>
  </xsl:template>

  <!-- Delivery date, service period, the buyer's and the order's reference. -->
  <xsl:template name="references">
    <xsl:call-template name="row">
      <xsl:with-param name="label" select="$label.deliveryDate"/>
      <xsl:with-param name="value">
        <xsl:call-template name="date">
          <xsl:with-param name="iso" select="normalize-space($eInvoice/DeliveryDate)"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
    <xsl:variable name="start" select="normalize-space($eInvoice/PeriodStart)"/>
    <xsl:variable name="end" select="normalize-space($eInvoice/PeriodEnd)"/>
    <xsl:call-template name="row">
      <xsl:with-param name="label" select="$label.period"/>
      <xsl:with-param name="value">
        <xsl:if test="$start != '' and $end = ''">
          <xsl:value-of select="concat($label.periodFrom, ' ')"/>
        </xsl:if>
        <xsl:if test="$start = '' and $end != ''">
          <xsl:value-of select="concat($label.periodUntil, ' ')"/>
        </xsl:if>
        <xsl:call-template name="date">
          <xsl:with-param name="iso" select="$start"/>
        </xsl:call-template>
        <xsl:if test="$start != '' and $end != ''">&#xA0;&#x2013; </xsl:if>
        <xsl:call-template name="date">
          <xsl:with-param name="iso" select="$end"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="row">
      <xsl:with-param name="label" select="$label.buyerReference"/>
      <xsl:with-param name="value" select="$eInvoice/BuyerReference"/>
    </xsl:call-template>
    <xsl:call-template name="row">
      <xsl:with-param name="label" select="$label.orderReference"/>
      <xsl:with-param name="value" select="$eInvoice/OrderReference"/>
    </xsl:call-template>
  </xsl:template>

  <!-- A date of the file (yyyy-MM-dd) as the page's language writes it; anything else as
       written. -->
  <xsl:template name="date">
    <xsl:param name="iso"/>
    <xsl:variable name="month" select="number(substring($iso, 6, 2))"/>
    <xsl:variable name="day" select="number(substring($iso, 9, 2))"/>
    <xsl:choose>
      <xsl:when test="string-length($iso) = 10
                      and translate($iso, '0123456789', '0000000000') = '0000-00-00'
                      and $month >= 1 and $month &lt;= 12 and $day >= 1 and $day &lt;= 31">
        <xsl:call-template name="dateOnPage">
          <xsl:with-param name="year" select="substring($iso, 1, 4)"/>
          <xsl:with-param name="month" select="substring($iso, 6, 2)"/>
          <xsl:with-param name="day" select="substring($iso, 9, 2)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$iso"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- "14 December 2026": the month in words, so that no reader takes it for the day. -->
  <xsl:template name="dateOnPage">
    <xsl:param name="year"/>
    <xsl:param name="month"/>
    <xsl:param name="day"/>
    <xsl:variable name="names" select="$monthNames"/>
    <xsl:variable name="after">
      <xsl:call-template name="afterField">
        <xsl:with-param name="list" select="substring($names, 2)"/>
        <xsl:with-param name="count" select="number($month) - 1"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:value-of select="concat(number($day), ' ', substring-before($after, '|'), ' ', $year)"/>
  </xsl:template>

  <!-- What follows the first count fields of a "|"-separated list. -->
  <xsl:template name="afterField">
    <xsl:param name="list"/>
    <xsl:param name="count"/>
    <xsl:choose>
      <xsl:when test="$count > 0">
        <xsl:call-template name="afterField">
          <xsl:with-param name="list" select="substring-after($list, '|')"/>
          <xsl:with-param name="count" select="$count - 1"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$list"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A unit code in words, in the singular for a quantity of one or none. -->
  <xsl:template name="unit">
    <xsl:param name="code"/>
    <xsl:param name="quantity"/>
    <xsl:variable name="entry"
                  select="substring-before(substring-after($unitWords, concat('|', $code, ':')), '|')"/>
    <xsl:choose>
      <xsl:when test="$entry = '' or contains($code, ':') or contains($code, '|')">
        <xsl:value-of select="$code"/>
      </xsl:when>
      <xsl:when test="$quantity = '' or number($quantity) = 1">
        <xsl:value-of select="substring-before($entry, ':')"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="substring-after($entry, ':')"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A table row "label  value", or nothing when the value is empty; shrink: a long value
       is set smaller. -->
  <xsl:template name="row">
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <xsl:param name="shrink" select="false()"/>
    <xsl:if test="normalize-space($value) != ''">
      <tr>
        <td class="label"><xsl:value-of select="$label"/></td>
        <td>
          <!-- Set smaller from about the length that fills the information block's column. -->
          <xsl:if test="$shrink and string-length(normalize-space($value)) > 20">
            <xsl:attribute name="class">long</xsl:attribute>
          </xsl:if>
          <xsl:value-of select="$value"/>
        </td>
      </tr>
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
       already turned the file's CR LF into a line feed. The text is cut in two near its
       middle, at the first line break after it, and each part done alike: the calls nest
       about as deep as the logarithm of the text's length. A call per line reached
       libxslt's limit of nested templates (3000) with a purpose of some 1,500 lines. -->
  <xsl:template name="lines">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '&#10;')">
        <xsl:variable name="half" select="floor(string-length($text) div 2)"/>
        <xsl:variable name="second" select="substring($text, $half + 1)"/>
        <xsl:choose>
          <xsl:when test="contains($second, '&#10;')">
            <xsl:call-template name="lines">
              <xsl:with-param name="text"
                              select="concat(substring($text, 1, $half), substring-before($second, '&#10;'))"/>
            </xsl:call-template>
            <br/>
            <xsl:call-template name="lines">
              <xsl:with-param name="text" select="substring-after($second, '&#10;')"/>
            </xsl:call-template>
          </xsl:when>
          <!-- Every line break is in the first half: the second is the end of the last line.
               Cutting at the text's first line break instead would peel one line per call
               off a text that ends in a long line. -->
          <xsl:otherwise>
            <xsl:call-template name="lines">
              <xsl:with-param name="text" select="substring($text, 1, $half)"/>
            </xsl:call-template>
            <xsl:value-of select="$second"/>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$text"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
