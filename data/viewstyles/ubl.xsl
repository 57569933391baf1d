<?xml version="1.0" encoding="UTF-8"?>
<!--
  Tallyvane: a received e-invoice in the UBL syntax (Invoice or CreditNote: XRechnung UBL,
  Peppol) as a page a person reads and checks. The words, formats, the check of the sums and
  the layout come from common.xsl.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:inv="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"
                xmlns:cn="urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2"
                xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
                xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"
                exclude-result-prefixes="inv cn cac cbc">

  <xsl:import href="common.xsl"/>

  <xsl:output method="html" encoding="UTF-8" indent="yes"
              doctype-system="about:legacy-compat"/>

  <xsl:variable name="root" select="/inv:Invoice | /cn:CreditNote"/>
  <xsl:variable name="totals" select="$root/cac:LegalMonetaryTotal"/>
  <xsl:variable name="lines" select="$root/cac:InvoiceLine | $root/cac:CreditNoteLine"/>
  <xsl:variable name="currency" select="normalize-space($root/cbc:DocumentCurrencyCode)"/>
  <xsl:variable name="typeCode" select="$root/cbc:InvoiceTypeCode | $root/cbc:CreditNoteTypeCode"/>
  <!-- The VAT total in the invoice's currency, wherever it stands; another one gives it in the
       currency the seller accounts VAT in, and is none when the invoice's is missing. -->
  <xsl:variable name="vatTotal"
                select="($root/cac:TaxTotal/cbc:TaxAmount[normalize-space(@currencyID) = $currency or not(@currencyID)])[1]"/>
  <xsl:variable name="otherVatTotals"
                select="$root/cac:TaxTotal/cbc:TaxAmount[count(. | $vatTotal) != 1]"/>
  <!-- The breakdown of that total; the other total has none. -->
  <xsl:variable name="vatRows" select="$vatTotal/../cac:TaxSubtotal"/>
  <xsl:variable name="paymentMeans" select="$root/cac:PaymentMeans"/>
  <xsl:variable name="payeeAccounts" select="$paymentMeans/cac:PayeeFinancialAccount"/>
  <!-- The accounts paid to and, by direct debit, from: each named by one number, an IBAN or
       another. One of a SEPA credit transfer, or one that begins with letters, is checked as an
       IBAN. -->
  <xsl:variable name="accountIds"
                select="$payeeAccounts/cbc:ID | $paymentMeans/cac:PaymentMandate/cac:PayerFinancialAccount/cbc:ID"/>
  <xsl:variable name="ibanIds"
                select="$accountIds[normalize-space(ancestor::cac:PaymentMeans[1]/cbc:PaymentMeansCode) = '58'
                                    or translate(substring(normalize-space(.), 1, 2), $digits, '')
                                       = substring(normalize-space(.), 1, 2)]"/>

  <xsl:template match="/">
    <xsl:apply-templates select="$root"/>
  </xsl:template>

  <xsl:template match="inv:Invoice | cn:CreditNote">
    <html lang="{$lang}">
      <head>
        <xsl:call-template name="title">
          <xsl:with-param name="typeCode" select="$typeCode"/>
          <xsl:with-param name="number" select="cbc:ID"/>
        </xsl:call-template>
        <xsl:call-template name="css"/>
      </head>
      <body>
        <div class="sheet">
          <xsl:call-template name="pageHeading">
            <xsl:with-param name="typeCode" select="$typeCode"/>
            <xsl:with-param name="number" select="cbc:ID"/>
          </xsl:call-template>
          <xsl:call-template name="warnings">
            <xsl:with-param name="ibans" select="$accountIds"/>
            <xsl:with-param name="checkedIbans" select="$ibanIds"/>
            <xsl:with-param name="accountIds" select="/.."/>
            <xsl:with-param name="payeeAccounts" select="$payeeAccounts/cbc:ID"/>
            <xsl:with-param name="bics" select="$payeeAccounts/cac:FinancialInstitutionBranch/cbc:ID"/>
            <xsl:with-param name="accountNames" select="$payeeAccounts/cbc:Name"/>
            <xsl:with-param name="amounts" select="$root//cbc:*[@currencyID]"/>
            <xsl:with-param name="number" select="cbc:ID"/>
          </xsl:call-template>
          <xsl:call-template name="check">
            <xsl:with-param name="hasLines" select="count($lines) > 0"/>
            <xsl:with-param name="linesAddUp" select="sum($lines/cbc:LineExtensionAmount)"/>
            <xsl:with-param name="lineSum" select="string($totals/cbc:LineExtensionAmount)"/>
            <xsl:with-param name="allowances" select="string($totals/cbc:AllowanceTotalAmount)"/>
            <xsl:with-param name="charges" select="string($totals/cbc:ChargeTotalAmount)"/>
            <xsl:with-param name="net" select="string($totals/cbc:TaxExclusiveAmount)"/>
            <xsl:with-param name="vat" select="string($vatTotal)"/>
            <xsl:with-param name="gross" select="string($totals/cbc:TaxInclusiveAmount)"/>
            <xsl:with-param name="prepaid" select="string($totals/cbc:PrepaidAmount)"/>
            <xsl:with-param name="rounding" select="string($totals/cbc:PayableRoundingAmount)"/>
            <xsl:with-param name="due" select="string($totals/cbc:PayableAmount)"/>
            <xsl:with-param name="currency" select="$currency"/>
            <xsl:with-param name="vatRows" select="$vatRows"/>
            <xsl:with-param name="vatRowsAddUp" select="sum($vatRows/cbc:TaxAmount)"/>
          </xsl:call-template>
          <xsl:call-template name="facts"/>
          <div class="parties">
            <xsl:call-template name="party">
              <xsl:with-param name="party" select="cac:AccountingSupplierParty/cac:Party"/>
              <xsl:with-param name="key" select="'seller'"/>
            </xsl:call-template>
            <xsl:call-template name="party">
              <xsl:with-param name="party" select="cac:AccountingCustomerParty/cac:Party"/>
              <xsl:with-param name="key" select="'buyer'"/>
            </xsl:call-template>
          </div>
          <xsl:if test="cac:PayeeParty or cac:TaxRepresentativeParty or cac:Delivery">
            <div class="parties">
              <xsl:call-template name="party">
                <xsl:with-param name="party" select="cac:PayeeParty"/>
                <xsl:with-param name="key" select="'payee'"/>
              </xsl:call-template>
              <xsl:call-template name="party">
                <xsl:with-param name="party" select="cac:TaxRepresentativeParty"/>
                <xsl:with-param name="key" select="'taxRep'"/>
              </xsl:call-template>
              <xsl:call-template name="delivery"/>
            </div>
          </xsl:if>
          <xsl:call-template name="lines"/>
          <xsl:call-template name="allowancesCharges"/>
          <xsl:call-template name="vatBreakdown"/>
          <xsl:call-template name="totals"/>
          <xsl:call-template name="payment"/>
          <xsl:call-template name="notes"/>
          <xsl:call-template name="documents"/>
        </div>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="dateOf">
    <xsl:param name="node"/>
    <xsl:call-template name="date">
      <xsl:with-param name="value" select="string($node)"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Numbers, dates and references of the invoice as a whole. -->
  <xsl:template name="facts">
    <div class="parties">
      <div class="party">
        <table class="facts">
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'number'"/>
            <xsl:with-param name="value">
              <xsl:call-template name="visible"><xsl:with-param name="value" select="normalize-space(cbc:ID)"/></xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'type'"/>
            <xsl:with-param name="value">
              <xsl:call-template name="documentType">
                <xsl:with-param name="code" select="$typeCode"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'issueDate'"/>
            <xsl:with-param name="value">
              <xsl:call-template name="dateOf"><xsl:with-param name="node" select="cbc:IssueDate"/></xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:for-each select="cbc:DueDate | cac:PaymentMeans/cbc:PaymentDueDate">
            <xsl:call-template name="row">
              <xsl:with-param name="key" select="'dueDate'"/>
              <xsl:with-param name="value">
                <xsl:call-template name="dateOf"><xsl:with-param name="node" select="."/></xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:for-each>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'deliveryDate'"/>
            <xsl:with-param name="value">
              <xsl:call-template name="dateOf"><xsl:with-param name="node" select="cac:Delivery/cbc:ActualDeliveryDate"/></xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'period'"/>
            <xsl:with-param name="value">
              <xsl:call-template name="period">
                <xsl:with-param name="start" select="string(cac:InvoicePeriod/cbc:StartDate)"/>
                <xsl:with-param name="end" select="string(cac:InvoicePeriod/cbc:EndDate)"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'taxPoint'"/>
            <xsl:with-param name="value">
              <xsl:call-template name="dateOf"><xsl:with-param name="node" select="cbc:TaxPointDate"/></xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'dueDateCode'"/>
            <xsl:with-param name="value" select="string(cac:InvoicePeriod/cbc:DescriptionCode)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'currency'"/>
            <xsl:with-param name="value" select="$currency"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'taxCurrency'"/>
            <xsl:with-param name="value" select="string(cbc:TaxCurrencyCode)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'profile'"/>
            <xsl:with-param name="value" select="string(cbc:CustomizationID)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'process'"/>
            <xsl:with-param name="value" select="string(cbc:ProfileID)"/>
          </xsl:call-template>
        </table>
      </div>
      <div class="party">
        <table class="facts">
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'buyerReference'"/>
            <xsl:with-param name="value" select="string(cbc:BuyerReference)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'order'"/>
            <xsl:with-param name="value" select="string(cac:OrderReference/cbc:ID)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'salesOrder'"/>
            <xsl:with-param name="value" select="string(cac:OrderReference/cbc:SalesOrderID)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'contract'"/>
            <xsl:with-param name="value" select="string(cac:ContractDocumentReference/cbc:ID)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'project'"/>
            <xsl:with-param name="value" select="string(cac:ProjectReference/cbc:ID)"/>
          </xsl:call-template>
          <xsl:for-each select="cac:BillingReference/cac:InvoiceDocumentReference">
            <xsl:call-template name="row">
              <xsl:with-param name="key" select="'preceding'"/>
              <xsl:with-param name="value">
                <xsl:value-of select="normalize-space(cbc:ID)"/>
                <xsl:if test="normalize-space(cbc:IssueDate) != ''">
                  <xsl:text> </xsl:text>
                  <xsl:call-template name="word"><xsl:with-param name="key" select="'of'"/></xsl:call-template>
                  <xsl:text> </xsl:text>
                  <xsl:call-template name="dateOf"><xsl:with-param name="node" select="cbc:IssueDate"/></xsl:call-template>
                </xsl:if>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:for-each>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'despatch'"/>
            <xsl:with-param name="value" select="string(cac:DespatchDocumentReference/cbc:ID)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'receiving'"/>
            <xsl:with-param name="value" select="string(cac:ReceiptDocumentReference/cbc:ID)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'tender'"/>
            <xsl:with-param name="value" select="string(cac:OriginatorDocumentReference/cbc:ID)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'accounting'"/>
            <xsl:with-param name="value" select="string(cbc:AccountingCost)"/>
          </xsl:call-template>
        </table>
      </div>
    </div>
  </xsl:template>

  <!-- The address lines of a PostalAddress or an Address. -->
  <xsl:template name="address">
    <xsl:param name="address"/>
    <xsl:for-each select="$address">
      <xsl:call-template name="line"><xsl:with-param name="value" select="string(cbc:StreetName)"/></xsl:call-template>
      <xsl:call-template name="line"><xsl:with-param name="value" select="string(cbc:AdditionalStreetName)"/></xsl:call-template>
      <xsl:for-each select="cac:AddressLine">
        <xsl:call-template name="line"><xsl:with-param name="value" select="string(cbc:Line)"/></xsl:call-template>
      </xsl:for-each>
      <xsl:call-template name="line">
        <xsl:with-param name="value">
          <xsl:call-template name="place">
            <xsl:with-param name="postcode" select="cbc:PostalZone"/>
            <xsl:with-param name="city" select="cbc:CityName"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="line"><xsl:with-param name="value" select="string(cbc:CountrySubentity)"/></xsl:call-template>
      <xsl:call-template name="line"><xsl:with-param name="value" select="string(cac:Country/cbc:IdentificationCode)"/></xsl:call-template>
    </xsl:for-each>
  </xsl:template>

  <!-- A party's card: name, address, identifiers, tax registrations, contact. The legal name
       heads it; the party's other name is its trading name. -->
  <xsl:template name="party">
    <xsl:param name="party"/>
    <xsl:param name="key"/>
    <xsl:if test="$party">
      <xsl:variable name="legalName" select="normalize-space($party/cac:PartyLegalEntity/cbc:RegistrationName)"/>
      <div class="party {$key}">
        <xsl:call-template name="heading"><xsl:with-param name="key" select="$key"/></xsl:call-template>
        <xsl:choose>
          <xsl:when test="$legalName != ''">
            <xsl:call-template name="line">
              <xsl:with-param name="value" select="$legalName"/>
              <xsl:with-param name="class" select="'name'"/>
            </xsl:call-template>
            <xsl:for-each select="$party/cac:PartyName/cbc:Name[normalize-space(.) != $legalName]">
              <xsl:call-template name="line">
                <xsl:with-param name="key" select="'tradingName'"/>
                <xsl:with-param name="value" select="string(.)"/>
              </xsl:call-template>
            </xsl:for-each>
          </xsl:when>
          <xsl:otherwise>
            <xsl:for-each select="$party/cac:PartyName/cbc:Name">
              <xsl:call-template name="line">
                <xsl:with-param name="value" select="string(.)"/>
                <xsl:with-param name="class" select="'name'"/>
              </xsl:call-template>
            </xsl:for-each>
          </xsl:otherwise>
        </xsl:choose>
        <xsl:call-template name="address">
          <xsl:with-param name="address" select="$party/cac:PostalAddress"/>
        </xsl:call-template>
        <xsl:for-each select="$party/cac:PartyIdentification/cbc:ID">
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'partyId'"/>
            <xsl:with-param name="value">
              <xsl:call-template name="identifier">
                <xsl:with-param name="value" select="."/>
                <xsl:with-param name="scheme" select="@schemeID"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
        </xsl:for-each>
        <xsl:for-each select="$party/cac:PartyLegalEntity/cbc:CompanyID">
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'legalId'"/>
            <xsl:with-param name="value">
              <xsl:call-template name="identifier">
                <xsl:with-param name="value" select="."/>
                <xsl:with-param name="scheme" select="@schemeID"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
        </xsl:for-each>
        <xsl:for-each select="$party/cac:PartyTaxScheme">
          <xsl:call-template name="line">
            <xsl:with-param name="key">
              <xsl:choose>
                <xsl:when test="normalize-space(cac:TaxScheme/cbc:ID) = 'VAT'">vatId</xsl:when>
                <xsl:otherwise>taxNumber</xsl:otherwise>
              </xsl:choose>
            </xsl:with-param>
            <xsl:with-param name="value" select="string(cbc:CompanyID)"/>
          </xsl:call-template>
        </xsl:for-each>
        <xsl:call-template name="line">
          <xsl:with-param name="key" select="'legalForm'"/>
          <xsl:with-param name="value" select="string($party/cac:PartyLegalEntity/cbc:CompanyLegalForm)"/>
        </xsl:call-template>
        <xsl:for-each select="$party/cbc:EndpointID">
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'endpoint'"/>
            <xsl:with-param name="value">
              <xsl:call-template name="identifier">
                <xsl:with-param name="value" select="."/>
                <xsl:with-param name="scheme" select="@schemeID"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
        </xsl:for-each>
        <xsl:for-each select="$party/cac:Contact">
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'contact'"/>
            <xsl:with-param name="value" select="string(cbc:Name)"/>
          </xsl:call-template>
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'phone'"/>
            <xsl:with-param name="value" select="string(cbc:Telephone)"/>
          </xsl:call-template>
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'email'"/>
            <xsl:with-param name="value" select="string(cbc:ElectronicMail)"/>
          </xsl:call-template>
        </xsl:for-each>
      </div>
    </xsl:if>
  </xsl:template>

  <!-- Where the goods went: the party, the location's ID and address. -->
  <xsl:template name="delivery">
    <xsl:variable name="delivery" select="cac:Delivery"/>
    <xsl:if test="$delivery/cac:DeliveryParty or $delivery/cac:DeliveryLocation">
      <div class="party deliverTo">
        <xsl:call-template name="heading"><xsl:with-param name="key" select="'deliverTo'"/></xsl:call-template>
        <xsl:for-each select="$delivery/cac:DeliveryParty/cac:PartyName/cbc:Name">
          <xsl:call-template name="line">
            <xsl:with-param name="value" select="string(.)"/>
            <xsl:with-param name="class" select="'name'"/>
          </xsl:call-template>
        </xsl:for-each>
        <xsl:call-template name="address">
          <xsl:with-param name="address" select="$delivery/cac:DeliveryLocation/cac:Address"/>
        </xsl:call-template>
        <xsl:for-each select="$delivery/cac:DeliveryLocation/cbc:ID">
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'location'"/>
            <xsl:with-param name="value">
              <xsl:call-template name="identifier">
                <xsl:with-param name="value" select="."/>
                <xsl:with-param name="scheme" select="@schemeID"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
        </xsl:for-each>
      </div>
    </xsl:if>
  </xsl:template>

  <!-- An allowance or a charge of a line in words: kind, reason, percentage of a basis,
       amount. -->
  <xsl:template name="allowanceCharge">
    <xsl:param name="entry"/>
    <xsl:variable name="isCharge" select="normalize-space($entry/cbc:ChargeIndicator) = 'true'"/>
    <span class="label">
      <xsl:call-template name="word">
        <xsl:with-param name="key">
          <xsl:choose>
            <xsl:when test="$isCharge">charge</xsl:when>
            <xsl:otherwise>allowance</xsl:otherwise>
          </xsl:choose>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:text>: </xsl:text>
    </span>
    <xsl:call-template name="reason">
      <xsl:with-param name="text" select="$entry/cbc:AllowanceChargeReason"/>
      <xsl:with-param name="code" select="$entry/cbc:AllowanceChargeReasonCode"/>
    </xsl:call-template>
    <xsl:if test="normalize-space($entry/cbc:MultiplierFactorNumeric) != ''">
      <xsl:text>, </xsl:text>
      <xsl:call-template name="percent">
        <xsl:with-param name="value" select="$entry/cbc:MultiplierFactorNumeric"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="normalize-space($entry/cbc:BaseAmount) != ''">
      <xsl:text> </xsl:text>
      <xsl:call-template name="word"><xsl:with-param name="key" select="'of'"/></xsl:call-template>
      <xsl:text> </xsl:text>
      <xsl:call-template name="money">
        <xsl:with-param name="value" select="$entry/cbc:BaseAmount"/>
        <xsl:with-param name="currency" select="$currency"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:text>: </xsl:text>
    <xsl:call-template name="money">
      <xsl:with-param name="value" select="$entry/cbc:Amount"/>
      <xsl:with-param name="currency" select="$currency"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="lines">
    <xsl:call-template name="heading"><xsl:with-param name="key" select="'lines'"/></xsl:call-template>
    <xsl:choose>
      <xsl:when test="$lines">
        <table class="grid lines">
          <xsl:call-template name="linesHead"/>
          <tbody>
            <xsl:for-each select="$lines">
              <xsl:call-template name="lineRow"/>
            </xsl:for-each>
          </tbody>
        </table>
      </xsl:when>
      <xsl:otherwise>
        <p><xsl:call-template name="word"><xsl:with-param name="key" select="'noLines'"/></xsl:call-template></p>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="lineRow">
    <xsl:variable name="item" select="cac:Item"/>
    <xsl:variable name="price" select="cac:Price"/>
    <xsl:variable name="quantity" select="cbc:InvoicedQuantity | cbc:CreditedQuantity"/>
    <tr>
      <td class="pos"><xsl:value-of select="normalize-space(cbc:ID)"/></td>
      <td>
        <xsl:call-template name="line">
          <xsl:with-param name="value" select="string($item/cbc:Name)"/>
          <xsl:with-param name="class" select="'name'"/>
        </xsl:call-template>
        <xsl:for-each select="$item/cbc:Description[normalize-space(.) != '']">
          <div class="description">
            <xsl:call-template name="text"><xsl:with-param name="value" select="string(.)"/></xsl:call-template>
          </div>
        </xsl:for-each>
        <div class="detail">
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'sellerItem'"/>
            <xsl:with-param name="value" select="string($item/cac:SellersItemIdentification/cbc:ID)"/>
          </xsl:call-template>
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'buyerItem'"/>
            <xsl:with-param name="value" select="string($item/cac:BuyersItemIdentification/cbc:ID)"/>
          </xsl:call-template>
          <xsl:for-each select="$item/cac:StandardItemIdentification/cbc:ID">
            <xsl:call-template name="line">
              <xsl:with-param name="key" select="'standardItem'"/>
              <xsl:with-param name="value">
                <xsl:call-template name="identifier">
                  <xsl:with-param name="value" select="."/>
                  <xsl:with-param name="scheme" select="@schemeID"/>
                </xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:for-each>
          <xsl:for-each select="$item/cac:CommodityClassification/cbc:ItemClassificationCode">
            <xsl:call-template name="line">
              <xsl:with-param name="key" select="'classification'"/>
              <xsl:with-param name="value">
                <xsl:call-template name="identifier">
                  <xsl:with-param name="value" select="."/>
                  <xsl:with-param name="scheme" select="normalize-space(concat(@listID, ' ', @listVersionID))"/>
                </xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:for-each>
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'origin'"/>
            <xsl:with-param name="value" select="string($item/cac:OriginCountry/cbc:IdentificationCode)"/>
          </xsl:call-template>
          <xsl:for-each select="$item/cac:AdditionalItemProperty">
            <xsl:if test="normalize-space(concat(cbc:Name, cbc:Value)) != ''">
              <div>
                <span class="label"><xsl:value-of select="concat(normalize-space(cbc:Name), ': ')"/></span>
                <xsl:value-of select="normalize-space(cbc:Value)"/>
              </div>
            </xsl:if>
          </xsl:for-each>
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'linePeriod'"/>
            <xsl:with-param name="value">
              <xsl:call-template name="period">
                <xsl:with-param name="start" select="string(cac:InvoicePeriod/cbc:StartDate)"/>
                <xsl:with-param name="end" select="string(cac:InvoicePeriod/cbc:EndDate)"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'orderLine'"/>
            <xsl:with-param name="value" select="string(cac:OrderLineReference/cbc:LineID)"/>
          </xsl:call-template>
          <xsl:for-each select="cac:DocumentReference">
            <xsl:call-template name="line">
              <xsl:with-param name="key" select="'object'"/>
              <xsl:with-param name="value">
                <xsl:call-template name="identifier">
                  <xsl:with-param name="value" select="cbc:ID"/>
                  <xsl:with-param name="scheme" select="cbc:ID/@schemeID"/>
                </xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:for-each>
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'lineAccounting'"/>
            <xsl:with-param name="value" select="string(cbc:AccountingCost)"/>
          </xsl:call-template>
          <xsl:if test="normalize-space($price/cac:AllowanceCharge/cbc:BaseAmount) != ''
                        or normalize-space($price/cac:AllowanceCharge/cbc:Amount) != ''">
            <div>
              <span class="label">
                <xsl:call-template name="word"><xsl:with-param name="key" select="'grossPrice'"/></xsl:call-template>
                <xsl:text>: </xsl:text>
              </span>
              <xsl:call-template name="money">
                <xsl:with-param name="value" select="$price/cac:AllowanceCharge/cbc:BaseAmount"/>
                <xsl:with-param name="currency" select="$currency"/>
              </xsl:call-template>
              <xsl:if test="normalize-space($price/cac:AllowanceCharge/cbc:Amount) != ''">
                <xsl:text>, </xsl:text>
                <xsl:call-template name="word"><xsl:with-param name="key" select="'priceDiscount'"/></xsl:call-template>
                <xsl:text> </xsl:text>
                <xsl:call-template name="money">
                  <xsl:with-param name="value" select="$price/cac:AllowanceCharge/cbc:Amount"/>
                  <xsl:with-param name="currency" select="$currency"/>
                </xsl:call-template>
              </xsl:if>
            </div>
          </xsl:if>
          <xsl:for-each select="cac:AllowanceCharge">
            <div>
              <xsl:call-template name="allowanceCharge">
                <xsl:with-param name="entry" select="."/>
              </xsl:call-template>
            </div>
          </xsl:for-each>
          <xsl:for-each select="cbc:Note[normalize-space(.) != '']">
            <div>
              <span class="label">
                <xsl:call-template name="word"><xsl:with-param name="key" select="'note'"/></xsl:call-template>
                <xsl:text>: </xsl:text>
              </span>
              <xsl:call-template name="text"><xsl:with-param name="value" select="string(.)"/></xsl:call-template>
            </div>
          </xsl:for-each>
        </div>
      </td>
      <td class="num">
        <xsl:call-template name="number">
          <xsl:with-param name="value" select="$quantity"/>
          <xsl:with-param name="decimals" select="0"/>
        </xsl:call-template>
        <xsl:text> </xsl:text>
        <xsl:call-template name="unit">
          <xsl:with-param name="code" select="$quantity/@unitCode"/>
          <xsl:with-param name="quantity" select="$quantity"/>
        </xsl:call-template>
      </td>
      <td class="num price">
        <xsl:call-template name="number">
          <xsl:with-param name="value" select="$price/cbc:PriceAmount"/>
        </xsl:call-template>
        <xsl:call-template name="basisQuantity">
          <xsl:with-param name="quantity" select="$price/cbc:BaseQuantity"/>
        </xsl:call-template>
      </td>
      <td class="num">
        <xsl:for-each select="$item/cac:ClassifiedTaxCategory">
          <div>
            <xsl:call-template name="vatCategory"><xsl:with-param name="code" select="cbc:ID"/></xsl:call-template>
          </div>
          <div>
            <xsl:call-template name="percent"><xsl:with-param name="value" select="cbc:Percent"/></xsl:call-template>
          </div>
        </xsl:for-each>
      </td>
      <td class="num">
        <xsl:call-template name="number">
          <xsl:with-param name="value" select="cbc:LineExtensionAmount"/>
        </xsl:call-template>
      </td>
    </tr>
  </xsl:template>

  <xsl:template name="allowancesCharges">
    <xsl:variable name="entries" select="$root/cac:AllowanceCharge"/>
    <xsl:if test="$entries">
      <div class="section">
        <xsl:call-template name="heading"><xsl:with-param name="key" select="'allowancesCharges'"/></xsl:call-template>
        <table class="grid">
          <xsl:call-template name="allowancesHead"/>
          <tbody>
            <xsl:for-each select="$entries">
              <tr>
                <td>
                  <span class="label">
                    <xsl:call-template name="word">
                      <xsl:with-param name="key">
                        <xsl:choose>
                          <xsl:when test="normalize-space(cbc:ChargeIndicator) = 'true'">charge</xsl:when>
                          <xsl:otherwise>allowance</xsl:otherwise>
                        </xsl:choose>
                      </xsl:with-param>
                    </xsl:call-template>
                    <xsl:text>: </xsl:text>
                  </span>
                  <xsl:call-template name="reason">
                    <xsl:with-param name="text" select="cbc:AllowanceChargeReason"/>
                    <xsl:with-param name="code" select="cbc:AllowanceChargeReasonCode"/>
                  </xsl:call-template>
                </td>
                <td class="num">
                  <xsl:for-each select="cac:TaxCategory">
                    <xsl:call-template name="vatCategory"><xsl:with-param name="code" select="cbc:ID"/></xsl:call-template>
                    <xsl:text> </xsl:text>
                    <xsl:call-template name="percent"><xsl:with-param name="value" select="cbc:Percent"/></xsl:call-template>
                  </xsl:for-each>
                </td>
                <td class="num">
                  <xsl:call-template name="number"><xsl:with-param name="value" select="cbc:BaseAmount"/></xsl:call-template>
                </td>
                <td class="num">
                  <xsl:call-template name="percent"><xsl:with-param name="value" select="cbc:MultiplierFactorNumeric"/></xsl:call-template>
                </td>
                <td class="num">
                  <xsl:if test="normalize-space(cbc:ChargeIndicator) != 'true' and normalize-space(cbc:Amount) != ''">− </xsl:if>
                  <xsl:call-template name="number"><xsl:with-param name="value" select="cbc:Amount"/></xsl:call-template>
                </td>
              </tr>
            </xsl:for-each>
          </tbody>
        </table>
      </div>
    </xsl:if>
  </xsl:template>

  <xsl:template name="vatBreakdown">
    <xsl:variable name="entries" select="$root/cac:TaxTotal/cac:TaxSubtotal"/>
    <xsl:if test="$entries">
      <div class="section">
        <xsl:call-template name="heading"><xsl:with-param name="key" select="'vatBreakdown'"/></xsl:call-template>
        <table class="grid">
          <xsl:call-template name="vatHead"/>
          <tbody>
            <xsl:for-each select="$entries">
              <tr>
                <td>
                  <xsl:call-template name="vatCategory"><xsl:with-param name="code" select="cac:TaxCategory/cbc:ID"/></xsl:call-template>
                  <div class="detail">
                    <xsl:call-template name="line">
                      <xsl:with-param name="key" select="'exemption'"/>
                      <xsl:with-param name="value"
                                      select="normalize-space(concat(cac:TaxCategory/cbc:TaxExemptionReason, ' ', cac:TaxCategory/cbc:TaxExemptionReasonCode))"/>
                    </xsl:call-template>
                  </div>
                </td>
                <td class="num">
                  <xsl:call-template name="percent"><xsl:with-param name="value" select="cac:TaxCategory/cbc:Percent"/></xsl:call-template>
                </td>
                <td class="num">
                  <xsl:call-template name="number"><xsl:with-param name="value" select="cbc:TaxableAmount"/></xsl:call-template>
                </td>
                <td class="num">
                  <xsl:call-template name="number"><xsl:with-param name="value" select="cbc:TaxAmount"/></xsl:call-template>
                </td>
              </tr>
            </xsl:for-each>
          </tbody>
        </table>
      </div>
    </xsl:if>
  </xsl:template>

  <xsl:template match="cac:TaxSubtotal" mode="vatRate">
    <xsl:call-template name="rateCheck">
      <xsl:with-param name="base" select="string(cbc:TaxableAmount)"/>
      <xsl:with-param name="rate" select="string(cac:TaxCategory/cbc:Percent)"/>
      <xsl:with-param name="vat" select="string(cbc:TaxAmount)"/>
      <xsl:with-param name="category" select="cac:TaxCategory/cbc:ID"/>
      <xsl:with-param name="currency" select="$currency"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="totals">
    <div class="section">
      <xsl:call-template name="heading"><xsl:with-param name="key" select="'totals'"/></xsl:call-template>
      <table class="totals">
        <xsl:call-template name="totalRow">
          <xsl:with-param name="key" select="'lineSum'"/>
          <xsl:with-param name="amount" select="string($totals/cbc:LineExtensionAmount)"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="key" select="'allowanceTotal'"/>
          <xsl:with-param name="amount" select="string($totals/cbc:AllowanceTotalAmount)"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="key" select="'chargeTotal'"/>
          <xsl:with-param name="amount" select="string($totals/cbc:ChargeTotalAmount)"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="key" select="'net'"/>
          <xsl:with-param name="amount" select="string($totals/cbc:TaxExclusiveAmount)"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="key" select="'vatTotal'"/>
          <xsl:with-param name="amount" select="string($vatTotal)"/>
        </xsl:call-template>
        <xsl:for-each select="$otherVatTotals">
          <xsl:call-template name="totalRow">
            <xsl:with-param name="key" select="'vatTotalTaxCurrency'"/>
            <xsl:with-param name="amount" select="string(.)"/>
            <xsl:with-param name="currencyOf" select="string(@currencyID)"/>
          </xsl:call-template>
        </xsl:for-each>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="key" select="'gross'"/>
          <xsl:with-param name="amount" select="string($totals/cbc:TaxInclusiveAmount)"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="key" select="'prepaid'"/>
          <xsl:with-param name="amount" select="string($totals/cbc:PrepaidAmount)"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="key" select="'rounding'"/>
          <xsl:with-param name="amount" select="string($totals/cbc:PayableRoundingAmount)"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="key" select="'payable'"/>
          <xsl:with-param name="amount" select="string($totals/cbc:PayableAmount)"/>
          <xsl:with-param name="class" select="'payable'"/>
        </xsl:call-template>
      </table>
    </div>
  </xsl:template>

  <!-- Every account, BIC and name as the file gives them: one left out could be the one that
       is paid. -->
  <xsl:template name="payment">
    <xsl:variable name="means" select="$paymentMeans"/>
    <xsl:variable name="terms" select="$root/cac:PaymentTerms[normalize-space(cbc:Note) != '']"/>
    <xsl:if test="$means or $terms">
      <div class="section">
        <xsl:call-template name="heading"><xsl:with-param name="key" select="'payment'"/></xsl:call-template>
        <table class="facts">
          <xsl:for-each select="$means">
            <xsl:call-template name="row">
              <xsl:with-param name="key" select="'means'"/>
              <xsl:with-param name="value">
                <xsl:call-template name="paymentMeans"><xsl:with-param name="code" select="cbc:PaymentMeansCode"/></xsl:call-template>
                <xsl:if test="normalize-space(cbc:PaymentMeansCode/@name) != ''">
                  <xsl:value-of select="concat(' – ', normalize-space(cbc:PaymentMeansCode/@name))"/>
                </xsl:if>
              </xsl:with-param>
            </xsl:call-template>
            <xsl:call-template name="row">
              <xsl:with-param name="key" select="'remittance'"/>
              <xsl:with-param name="value" select="string(cbc:PaymentID)"/>
            </xsl:call-template>
            <xsl:for-each select="cac:PayeeFinancialAccount">
              <xsl:for-each select="cbc:ID">
                <xsl:call-template name="row">
                  <xsl:with-param name="key" select="'iban'"/>
                  <xsl:with-param name="value">
                    <xsl:call-template name="account"><xsl:with-param name="value" select="."/></xsl:call-template>
                  </xsl:with-param>
                </xsl:call-template>
              </xsl:for-each>
              <xsl:for-each select="cbc:Name">
                <xsl:call-template name="row">
                  <xsl:with-param name="key" select="'accountName'"/>
                  <xsl:with-param name="value">
                    <xsl:call-template name="visible"><xsl:with-param name="value" select="normalize-space(.)"/></xsl:call-template>
                  </xsl:with-param>
                </xsl:call-template>
              </xsl:for-each>
              <xsl:for-each select="cac:FinancialInstitutionBranch/cbc:ID">
                <xsl:call-template name="row">
                  <xsl:with-param name="key" select="'bic'"/>
                  <xsl:with-param name="value">
                    <xsl:call-template name="visible">
                      <xsl:with-param name="value" select="normalize-space(.)"/>
                      <xsl:with-param name="strict" select="true()"/>
                    </xsl:call-template>
                  </xsl:with-param>
                </xsl:call-template>
              </xsl:for-each>
            </xsl:for-each>
            <xsl:for-each select="cac:CardAccount">
              <xsl:call-template name="row">
                <xsl:with-param name="key" select="'card'"/>
                <xsl:with-param name="value"
                                select="normalize-space(concat(cbc:PrimaryAccountNumberID, ' ', cbc:NetworkID))"/>
              </xsl:call-template>
              <xsl:call-template name="row">
                <xsl:with-param name="key" select="'cardHolder'"/>
                <xsl:with-param name="value" select="string(cbc:HolderName)"/>
              </xsl:call-template>
            </xsl:for-each>
            <xsl:for-each select="cac:PaymentMandate">
              <xsl:call-template name="row">
                <xsl:with-param name="key" select="'mandate'"/>
                <xsl:with-param name="value" select="string(cbc:ID)"/>
              </xsl:call-template>
              <xsl:for-each select="cac:PayerFinancialAccount/cbc:ID">
                <xsl:call-template name="row">
                  <xsl:with-param name="key" select="'debited'"/>
                  <xsl:with-param name="value">
                    <xsl:call-template name="account"><xsl:with-param name="value" select="."/></xsl:call-template>
                  </xsl:with-param>
                </xsl:call-template>
              </xsl:for-each>
            </xsl:for-each>
          </xsl:for-each>
          <!-- The creditor ID of a direct debit is an identifier of the seller or the payee
               in the scheme SEPA. -->
          <xsl:for-each select="($root/cac:AccountingSupplierParty/cac:Party | $root/cac:PayeeParty)/cac:PartyIdentification/cbc:ID[normalize-space(@schemeID) = 'SEPA']">
            <xsl:call-template name="row">
              <xsl:with-param name="key" select="'creditorId'"/>
              <xsl:with-param name="value" select="string(.)"/>
            </xsl:call-template>
          </xsl:for-each>
          <xsl:for-each select="$terms">
            <xsl:call-template name="row">
              <xsl:with-param name="key" select="'terms'"/>
              <xsl:with-param name="value">
                <xsl:call-template name="text"><xsl:with-param name="value" select="string(cbc:Note)"/></xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:for-each>
        </table>
      </div>
    </xsl:if>
  </xsl:template>

  <xsl:template name="notes">
    <xsl:variable name="notes" select="$root/cbc:Note[normalize-space(.) != '']"/>
    <xsl:if test="$notes">
      <div class="section">
        <xsl:call-template name="heading"><xsl:with-param name="key" select="'notes'"/></xsl:call-template>
        <xsl:for-each select="$notes">
          <p class="note">
            <xsl:call-template name="text"><xsl:with-param name="value" select="string(.)"/></xsl:call-template>
          </p>
        </xsl:for-each>
      </div>
    </xsl:if>
  </xsl:template>

  <!-- Listed by name and type only: an attached file is never output, opened or linked. -->
  <xsl:template name="documents">
    <xsl:variable name="documents" select="$root/cac:AdditionalDocumentReference"/>
    <xsl:if test="$documents">
      <div class="section">
        <xsl:call-template name="heading"><xsl:with-param name="key" select="'documents'"/></xsl:call-template>
        <ul class="documents">
          <xsl:for-each select="$documents">
            <li>
              <xsl:call-template name="identifier">
                <xsl:with-param name="value" select="cbc:ID"/>
                <xsl:with-param name="scheme" select="cbc:ID/@schemeID"/>
              </xsl:call-template>
              <xsl:if test="normalize-space(cbc:DocumentTypeCode) != ''">
                <xsl:text> – </xsl:text>
                <xsl:call-template name="otherCode">
                  <xsl:with-param name="kind" select="'doc'"/>
                  <xsl:with-param name="code" select="cbc:DocumentTypeCode"/>
                </xsl:call-template>
              </xsl:if>
              <div class="detail">
                <xsl:call-template name="line">
                  <xsl:with-param name="key" select="'description'"/>
                  <xsl:with-param name="value" select="string(cbc:DocumentDescription)"/>
                </xsl:call-template>
                <xsl:call-template name="line">
                  <xsl:with-param name="key" select="'address'"/>
                  <xsl:with-param name="value" select="string(cac:Attachment/cac:ExternalReference/cbc:URI)"/>
                </xsl:call-template>
                <xsl:for-each select="cac:Attachment/cbc:EmbeddedDocumentBinaryObject">
                  <xsl:call-template name="line">
                    <xsl:with-param name="key" select="'attachment'"/>
                    <xsl:with-param name="value">
                      <xsl:call-template name="identifier">
                        <xsl:with-param name="value" select="@filename"/>
                        <xsl:with-param name="scheme" select="@mimeCode"/>
                      </xsl:call-template>
                    </xsl:with-param>
                  </xsl:call-template>
                </xsl:for-each>
              </div>
            </li>
          </xsl:for-each>
        </ul>
      </div>
    </xsl:if>
  </xsl:template>

</xsl:stylesheet>
