<?xml version="1.0" encoding="UTF-8"?>
<!--
  Tallyvane: a received e-invoice in the CII syntax (CrossIndustryInvoice: XRechnung CII, the
  XML of a Factur-X or ZUGFeRD PDF) as a page a person reads and checks. The words, formats,
  the check of the sums and the layout come from common.xsl.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:rsm="urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"
                xmlns:ram="urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100"
                exclude-result-prefixes="rsm ram">

  <xsl:import href="common.xsl"/>

  <xsl:output method="html" encoding="UTF-8" indent="yes"
              doctype-system="about:legacy-compat"/>

  <xsl:variable name="document" select="/rsm:CrossIndustryInvoice/rsm:ExchangedDocument"/>
  <xsl:variable name="trade" select="/rsm:CrossIndustryInvoice/rsm:SupplyChainTradeTransaction"/>
  <xsl:variable name="agreement" select="$trade/ram:ApplicableHeaderTradeAgreement"/>
  <xsl:variable name="delivery" select="$trade/ram:ApplicableHeaderTradeDelivery"/>
  <xsl:variable name="settlement" select="$trade/ram:ApplicableHeaderTradeSettlement"/>
  <xsl:variable name="totals" select="$settlement/ram:SpecifiedTradeSettlementHeaderMonetarySummation"/>
  <xsl:variable name="lines" select="$trade/ram:IncludedSupplyChainTradeLineItem"/>
  <xsl:variable name="currency" select="normalize-space($settlement/ram:InvoiceCurrencyCode)"/>
  <!-- The VAT total in the invoice's currency, wherever it stands; another one gives it in the
       currency the seller accounts VAT in, and is none when the invoice's is missing. -->
  <xsl:variable name="vatTotal"
                select="$totals/ram:TaxTotalAmount[normalize-space(@currencyID) = $currency or not(@currencyID)][1]"/>
  <xsl:variable name="otherVatTotals" select="$totals/ram:TaxTotalAmount[count(. | $vatTotal) != 1]"/>
  <xsl:variable name="paymentMeans" select="$settlement/ram:SpecifiedTradeSettlementPaymentMeans"/>
  <xsl:variable name="payeeAccounts" select="$paymentMeans/ram:PayeePartyCreditorFinancialAccount"/>
  <!-- The IBANs paid to and, by direct debit, from. -->
  <xsl:variable name="ibanIds"
                select="$payeeAccounts/ram:IBANID | $paymentMeans/ram:PayerPartyDebtorFinancialAccount/ram:IBANID"/>

  <xsl:template match="/">
    <xsl:apply-templates select="rsm:CrossIndustryInvoice"/>
  </xsl:template>

  <xsl:template match="rsm:CrossIndustryInvoice">
    <html lang="{$lang}">
      <head>
        <xsl:call-template name="title">
          <xsl:with-param name="typeCode" select="$document/ram:TypeCode"/>
          <xsl:with-param name="number" select="$document/ram:ID"/>
        </xsl:call-template>
        <xsl:call-template name="css"/>
      </head>
      <body>
        <div class="sheet">
          <xsl:call-template name="pageHeading">
            <xsl:with-param name="typeCode" select="$document/ram:TypeCode"/>
            <xsl:with-param name="number" select="$document/ram:ID"/>
          </xsl:call-template>
          <xsl:call-template name="warnings">
            <xsl:with-param name="ibans" select="$ibanIds"/>
            <xsl:with-param name="checkedIbans" select="$ibanIds"/>
            <xsl:with-param name="accountIds" select="$payeeAccounts/ram:ProprietaryID"/>
            <xsl:with-param name="payeeAccounts"
                            select="$payeeAccounts/ram:IBANID | $payeeAccounts[not(ram:IBANID)]/ram:ProprietaryID"/>
            <xsl:with-param name="bics" select="$paymentMeans/ram:PayeeSpecifiedCreditorFinancialInstitution/ram:BICID"/>
            <xsl:with-param name="accountNames" select="$payeeAccounts/ram:AccountName"/>
            <xsl:with-param name="amounts"
                            select="$trade//ram:*[substring(local-name(), string-length(local-name()) - 5) = 'Amount']"/>
            <xsl:with-param name="number" select="$document/ram:ID"/>
          </xsl:call-template>
          <xsl:call-template name="check">
            <xsl:with-param name="hasLines" select="count($lines) > 0"/>
            <xsl:with-param name="linesAddUp"
                            select="sum($lines/ram:SpecifiedLineTradeSettlement/ram:SpecifiedTradeSettlementLineMonetarySummation/ram:LineTotalAmount)"/>
            <xsl:with-param name="lineSum" select="string($totals/ram:LineTotalAmount)"/>
            <xsl:with-param name="allowances" select="string($totals/ram:AllowanceTotalAmount)"/>
            <xsl:with-param name="charges" select="string($totals/ram:ChargeTotalAmount)"/>
            <xsl:with-param name="net" select="string($totals/ram:TaxBasisTotalAmount)"/>
            <xsl:with-param name="vat" select="string($vatTotal)"/>
            <xsl:with-param name="gross" select="string($totals/ram:GrandTotalAmount)"/>
            <xsl:with-param name="prepaid" select="string($totals/ram:TotalPrepaidAmount)"/>
            <xsl:with-param name="rounding" select="string($totals/ram:RoundingAmount)"/>
            <xsl:with-param name="due" select="string($totals/ram:DuePayableAmount)"/>
            <xsl:with-param name="currency" select="$currency"/>
            <xsl:with-param name="vatRows" select="$settlement/ram:ApplicableTradeTax"/>
            <xsl:with-param name="vatRowsAddUp" select="sum($settlement/ram:ApplicableTradeTax/ram:CalculatedAmount)"/>
          </xsl:call-template>
          <xsl:call-template name="facts"/>
          <div class="parties">
            <xsl:call-template name="party">
              <xsl:with-param name="party" select="$agreement/ram:SellerTradeParty"/>
              <xsl:with-param name="key" select="'seller'"/>
            </xsl:call-template>
            <xsl:call-template name="party">
              <xsl:with-param name="party" select="$agreement/ram:BuyerTradeParty"/>
              <xsl:with-param name="key" select="'buyer'"/>
            </xsl:call-template>
          </div>
          <xsl:if test="$settlement/ram:PayeeTradeParty or $agreement/ram:SellerTaxRepresentativeTradeParty
                        or $delivery/ram:ShipToTradeParty">
            <div class="parties">
              <xsl:call-template name="party">
                <xsl:with-param name="party" select="$settlement/ram:PayeeTradeParty"/>
                <xsl:with-param name="key" select="'payee'"/>
              </xsl:call-template>
              <xsl:call-template name="party">
                <xsl:with-param name="party" select="$agreement/ram:SellerTaxRepresentativeTradeParty"/>
                <xsl:with-param name="key" select="'taxRep'"/>
              </xsl:call-template>
              <xsl:call-template name="party">
                <xsl:with-param name="party" select="$delivery/ram:ShipToTradeParty"/>
                <xsl:with-param name="key" select="'deliverTo'"/>
              </xsl:call-template>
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

  <!-- A date element's value: its DateTimeString or DateString child. -->
  <xsl:template name="dateOf">
    <xsl:param name="node"/>
    <xsl:call-template name="date">
      <xsl:with-param name="value" select="string($node/*[1])"/>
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
              <xsl:call-template name="visible"><xsl:with-param name="value" select="string($document/ram:ID)"/></xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'type'"/>
            <xsl:with-param name="value">
              <xsl:call-template name="documentType">
                <xsl:with-param name="code" select="$document/ram:TypeCode"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'issueDate'"/>
            <xsl:with-param name="value">
              <xsl:call-template name="dateOf">
                <xsl:with-param name="node" select="$document/ram:IssueDateTime"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:for-each select="$settlement/ram:SpecifiedTradePaymentTerms/ram:DueDateDateTime">
            <xsl:call-template name="row">
              <xsl:with-param name="key" select="'dueDate'"/>
              <xsl:with-param name="value">
                <xsl:call-template name="dateOf">
                  <xsl:with-param name="node" select="."/>
                </xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:for-each>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'deliveryDate'"/>
            <xsl:with-param name="value">
              <xsl:call-template name="dateOf">
                <xsl:with-param name="node" select="$delivery/ram:ActualDeliverySupplyChainEvent/ram:OccurrenceDateTime"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'period'"/>
            <xsl:with-param name="value">
              <xsl:call-template name="period">
                <xsl:with-param name="start" select="string($settlement/ram:BillingSpecifiedPeriod/ram:StartDateTime/*[1])"/>
                <xsl:with-param name="end" select="string($settlement/ram:BillingSpecifiedPeriod/ram:EndDateTime/*[1])"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'currency'"/>
            <xsl:with-param name="value" select="$currency"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'taxCurrency'"/>
            <xsl:with-param name="value" select="string($settlement/ram:TaxCurrencyCode)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'profile'"/>
            <xsl:with-param name="value"
                            select="string(/rsm:CrossIndustryInvoice/rsm:ExchangedDocumentContext/ram:GuidelineSpecifiedDocumentContextParameter/ram:ID)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'process'"/>
            <xsl:with-param name="value"
                            select="string(/rsm:CrossIndustryInvoice/rsm:ExchangedDocumentContext/ram:BusinessProcessSpecifiedDocumentContextParameter/ram:ID)"/>
          </xsl:call-template>
        </table>
      </div>
      <div class="party">
        <table class="facts">
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'buyerReference'"/>
            <xsl:with-param name="value" select="string($agreement/ram:BuyerReference)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'order'"/>
            <xsl:with-param name="value" select="string($agreement/ram:BuyerOrderReferencedDocument/ram:IssuerAssignedID)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'salesOrder'"/>
            <xsl:with-param name="value" select="string($agreement/ram:SellerOrderReferencedDocument/ram:IssuerAssignedID)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'contract'"/>
            <xsl:with-param name="value" select="string($agreement/ram:ContractReferencedDocument/ram:IssuerAssignedID)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'project'"/>
            <xsl:with-param name="value">
              <xsl:value-of select="normalize-space($agreement/ram:SpecifiedProcuringProject/ram:ID)"/>
              <xsl:if test="normalize-space($agreement/ram:SpecifiedProcuringProject/ram:Name) != ''">
                <xsl:value-of select="concat(' – ', normalize-space($agreement/ram:SpecifiedProcuringProject/ram:Name))"/>
              </xsl:if>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:for-each select="$settlement/ram:InvoiceReferencedDocument">
            <xsl:call-template name="row">
              <xsl:with-param name="key" select="'preceding'"/>
              <xsl:with-param name="value">
                <xsl:value-of select="normalize-space(ram:IssuerAssignedID)"/>
                <xsl:if test="normalize-space(ram:FormattedIssueDateTime) != ''">
                  <xsl:text> </xsl:text>
                  <xsl:call-template name="word"><xsl:with-param name="key" select="'of'"/></xsl:call-template>
                  <xsl:text> </xsl:text>
                  <xsl:call-template name="dateOf">
                    <xsl:with-param name="node" select="ram:FormattedIssueDateTime"/>
                  </xsl:call-template>
                </xsl:if>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:for-each>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'despatch'"/>
            <xsl:with-param name="value" select="string($delivery/ram:DespatchAdviceReferencedDocument/ram:IssuerAssignedID)"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'receiving'"/>
            <xsl:with-param name="value" select="string($delivery/ram:ReceivingAdviceReferencedDocument/ram:IssuerAssignedID)"/>
          </xsl:call-template>
          <xsl:for-each select="$settlement/ram:ReceivableSpecifiedTradeAccountingAccount">
            <xsl:call-template name="row">
              <xsl:with-param name="key" select="'accounting'"/>
              <xsl:with-param name="value" select="string(ram:ID)"/>
            </xsl:call-template>
          </xsl:for-each>
        </table>
      </div>
    </div>
  </xsl:template>

  <!-- A party's card: name, address, identifiers, tax registrations, contact. -->
  <xsl:template name="party">
    <xsl:param name="party"/>
    <xsl:param name="key"/>
    <xsl:if test="$party">
      <div class="party {$key}">
        <xsl:call-template name="heading"><xsl:with-param name="key" select="$key"/></xsl:call-template>
        <xsl:call-template name="line">
          <xsl:with-param name="value" select="string($party/ram:Name)"/>
          <xsl:with-param name="class" select="'name'"/>
        </xsl:call-template>
        <xsl:call-template name="line">
          <xsl:with-param name="key" select="'tradingName'"/>
          <xsl:with-param name="value" select="string($party/ram:SpecifiedLegalOrganization/ram:TradingBusinessName)"/>
        </xsl:call-template>
        <xsl:for-each select="$party/ram:PostalTradeAddress">
          <xsl:call-template name="line"><xsl:with-param name="value" select="string(ram:LineOne)"/></xsl:call-template>
          <xsl:call-template name="line"><xsl:with-param name="value" select="string(ram:LineTwo)"/></xsl:call-template>
          <xsl:call-template name="line"><xsl:with-param name="value" select="string(ram:LineThree)"/></xsl:call-template>
          <xsl:call-template name="line">
            <xsl:with-param name="value">
              <xsl:call-template name="place">
                <xsl:with-param name="postcode" select="ram:PostcodeCode"/>
                <xsl:with-param name="city" select="ram:CityName"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="line"><xsl:with-param name="value" select="string(ram:CountrySubDivisionName)"/></xsl:call-template>
          <xsl:call-template name="line"><xsl:with-param name="value" select="string(ram:CountryID)"/></xsl:call-template>
        </xsl:for-each>
        <xsl:for-each select="$party/ram:ID | $party/ram:GlobalID">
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
        <xsl:for-each select="$party/ram:SpecifiedLegalOrganization/ram:ID">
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
        <xsl:for-each select="$party/ram:SpecifiedTaxRegistration/ram:ID">
          <xsl:call-template name="line">
            <xsl:with-param name="key">
              <xsl:choose>
                <xsl:when test="normalize-space(@schemeID) = 'FC'">taxNumber</xsl:when>
                <xsl:otherwise>vatId</xsl:otherwise>
              </xsl:choose>
            </xsl:with-param>
            <xsl:with-param name="value" select="string(.)"/>
          </xsl:call-template>
        </xsl:for-each>
        <xsl:call-template name="line">
          <xsl:with-param name="key" select="'legalForm'"/>
          <xsl:with-param name="value" select="string($party/ram:Description)"/>
        </xsl:call-template>
        <xsl:for-each select="$party/ram:URIUniversalCommunication/ram:URIID">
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
        <xsl:for-each select="$party/ram:DefinedTradeContact">
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'contact'"/>
            <xsl:with-param name="value" select="string(ram:PersonName)"/>
          </xsl:call-template>
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'department'"/>
            <xsl:with-param name="value" select="string(ram:DepartmentName)"/>
          </xsl:call-template>
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'phone'"/>
            <xsl:with-param name="value" select="string(ram:TelephoneUniversalCommunication/ram:CompleteNumber)"/>
          </xsl:call-template>
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'email'"/>
            <xsl:with-param name="value" select="string(ram:EmailURIUniversalCommunication/ram:URIID)"/>
          </xsl:call-template>
        </xsl:for-each>
      </div>
    </xsl:if>
  </xsl:template>

  <!-- An allowance or a charge in words: kind, reason, percentage of a basis, amount. -->
  <xsl:template name="allowanceCharge">
    <xsl:param name="entry"/>
    <xsl:variable name="isCharge" select="normalize-space($entry/ram:ChargeIndicator) = 'true'"/>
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
      <xsl:with-param name="text" select="$entry/ram:Reason"/>
      <xsl:with-param name="code" select="$entry/ram:ReasonCode"/>
    </xsl:call-template>
    <xsl:if test="normalize-space($entry/ram:CalculationPercent) != ''">
      <xsl:text>, </xsl:text>
      <xsl:call-template name="percent">
        <xsl:with-param name="value" select="$entry/ram:CalculationPercent"/>
      </xsl:call-template>
      <xsl:if test="normalize-space($entry/ram:BasisAmount) != ''">
        <xsl:text> </xsl:text>
        <xsl:call-template name="word"><xsl:with-param name="key" select="'of'"/></xsl:call-template>
        <xsl:text> </xsl:text>
        <xsl:call-template name="money">
          <xsl:with-param name="value" select="$entry/ram:BasisAmount"/>
          <xsl:with-param name="currency" select="$currency"/>
        </xsl:call-template>
      </xsl:if>
    </xsl:if>
    <xsl:if test="normalize-space($entry/ram:CalculationPercent) = '' and normalize-space($entry/ram:BasisAmount) != ''">
      <xsl:text>, </xsl:text>
      <xsl:call-template name="word"><xsl:with-param name="key" select="'basis'"/></xsl:call-template>
      <xsl:text> </xsl:text>
      <xsl:call-template name="money">
        <xsl:with-param name="value" select="$entry/ram:BasisAmount"/>
        <xsl:with-param name="currency" select="$currency"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:text>: </xsl:text>
    <xsl:call-template name="money">
      <xsl:with-param name="value" select="$entry/ram:ActualAmount"/>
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
    <xsl:variable name="product" select="ram:SpecifiedTradeProduct"/>
    <xsl:variable name="lineAgreement" select="ram:SpecifiedLineTradeAgreement"/>
    <xsl:variable name="lineSettlement" select="ram:SpecifiedLineTradeSettlement"/>
    <xsl:variable name="quantity" select="ram:SpecifiedLineTradeDelivery/ram:BilledQuantity"/>
    <xsl:variable name="netPrice" select="$lineAgreement/ram:NetPriceProductTradePrice"/>
    <xsl:variable name="grossPrice" select="$lineAgreement/ram:GrossPriceProductTradePrice"/>
    <tr>
      <td class="pos"><xsl:value-of select="normalize-space(ram:AssociatedDocumentLineDocument/ram:LineID)"/></td>
      <td>
        <xsl:call-template name="line">
          <xsl:with-param name="value" select="string($product/ram:Name)"/>
          <xsl:with-param name="class" select="'name'"/>
        </xsl:call-template>
        <xsl:if test="normalize-space($product/ram:Description) != ''">
          <div class="description">
            <xsl:call-template name="text"><xsl:with-param name="value" select="string($product/ram:Description)"/></xsl:call-template>
          </div>
        </xsl:if>
        <div class="detail">
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'sellerItem'"/>
            <xsl:with-param name="value" select="string($product/ram:SellerAssignedID)"/>
          </xsl:call-template>
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'buyerItem'"/>
            <xsl:with-param name="value" select="string($product/ram:BuyerAssignedID)"/>
          </xsl:call-template>
          <xsl:for-each select="$product/ram:GlobalID">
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
          <xsl:for-each select="$product/ram:DesignatedProductClassification/ram:ClassCode">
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
            <xsl:with-param name="value" select="string($product/ram:OriginTradeCountry/ram:ID)"/>
          </xsl:call-template>
          <xsl:for-each select="$product/ram:ApplicableProductCharacteristic">
            <xsl:if test="normalize-space(concat(ram:Description, ram:Value)) != ''">
              <div>
                <span class="label"><xsl:value-of select="concat(normalize-space(ram:Description), ': ')"/></span>
                <xsl:value-of select="normalize-space(ram:Value)"/>
              </div>
            </xsl:if>
          </xsl:for-each>
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'linePeriod'"/>
            <xsl:with-param name="value">
              <xsl:call-template name="period">
                <xsl:with-param name="start" select="string($lineSettlement/ram:BillingSpecifiedPeriod/ram:StartDateTime/*[1])"/>
                <xsl:with-param name="end" select="string($lineSettlement/ram:BillingSpecifiedPeriod/ram:EndDateTime/*[1])"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'orderLine'"/>
            <xsl:with-param name="value" select="string($lineAgreement/ram:BuyerOrderReferencedDocument/ram:LineID)"/>
          </xsl:call-template>
          <xsl:for-each select="$lineSettlement/ram:AdditionalReferencedDocument">
            <xsl:call-template name="line">
              <xsl:with-param name="key" select="'object'"/>
              <xsl:with-param name="value">
                <xsl:call-template name="identifier">
                  <xsl:with-param name="value" select="ram:IssuerAssignedID"/>
                  <xsl:with-param name="scheme" select="ram:ReferenceTypeCode"/>
                </xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:for-each>
          <xsl:call-template name="line">
            <xsl:with-param name="key" select="'lineAccounting'"/>
            <xsl:with-param name="value" select="string($lineSettlement/ram:ReceivableSpecifiedTradeAccountingAccount/ram:ID)"/>
          </xsl:call-template>
          <xsl:if test="normalize-space($grossPrice/ram:ChargeAmount) != ''">
            <div>
              <span class="label">
                <xsl:call-template name="word"><xsl:with-param name="key" select="'grossPrice'"/></xsl:call-template>
                <xsl:text>: </xsl:text>
              </span>
              <xsl:call-template name="money">
                <xsl:with-param name="value" select="$grossPrice/ram:ChargeAmount"/>
                <xsl:with-param name="currency" select="$currency"/>
              </xsl:call-template>
              <xsl:call-template name="basisQuantity">
                <xsl:with-param name="quantity" select="$grossPrice/ram:BasisQuantity"/>
              </xsl:call-template>
              <xsl:for-each select="$grossPrice/ram:AppliedTradeAllowanceCharge">
                <xsl:text>, </xsl:text>
                <xsl:call-template name="word"><xsl:with-param name="key" select="'priceDiscount'"/></xsl:call-template>
                <xsl:text> </xsl:text>
                <xsl:call-template name="money">
                  <xsl:with-param name="value" select="ram:ActualAmount"/>
                  <xsl:with-param name="currency" select="$currency"/>
                </xsl:call-template>
              </xsl:for-each>
            </div>
          </xsl:if>
          <xsl:for-each select="$lineSettlement/ram:SpecifiedTradeAllowanceCharge">
            <div>
              <xsl:call-template name="allowanceCharge">
                <xsl:with-param name="entry" select="."/>
              </xsl:call-template>
            </div>
          </xsl:for-each>
          <xsl:for-each select="ram:AssociatedDocumentLineDocument/ram:IncludedNote[normalize-space(ram:Content) != '']">
            <div>
              <span class="label">
                <xsl:call-template name="word"><xsl:with-param name="key" select="'note'"/></xsl:call-template>
                <xsl:text>: </xsl:text>
              </span>
              <xsl:call-template name="text"><xsl:with-param name="value" select="string(ram:Content)"/></xsl:call-template>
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
          <xsl:with-param name="value" select="$netPrice/ram:ChargeAmount"/>
        </xsl:call-template>
        <xsl:call-template name="basisQuantity">
          <xsl:with-param name="quantity" select="$netPrice/ram:BasisQuantity"/>
        </xsl:call-template>
      </td>
      <td class="num">
        <xsl:for-each select="$lineSettlement/ram:ApplicableTradeTax">
          <div>
            <xsl:call-template name="vatCategory"><xsl:with-param name="code" select="ram:CategoryCode"/></xsl:call-template>
          </div>
          <div>
            <xsl:call-template name="percent"><xsl:with-param name="value" select="ram:RateApplicablePercent"/></xsl:call-template>
          </div>
        </xsl:for-each>
      </td>
      <td class="num">
        <xsl:call-template name="number">
          <xsl:with-param name="value" select="$lineSettlement/ram:SpecifiedTradeSettlementLineMonetarySummation/ram:LineTotalAmount"/>
        </xsl:call-template>
      </td>
    </tr>
  </xsl:template>

  <xsl:template name="allowancesCharges">
    <xsl:variable name="entries" select="$settlement/ram:SpecifiedTradeAllowanceCharge"/>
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
                          <xsl:when test="normalize-space(ram:ChargeIndicator) = 'true'">charge</xsl:when>
                          <xsl:otherwise>allowance</xsl:otherwise>
                        </xsl:choose>
                      </xsl:with-param>
                    </xsl:call-template>
                    <xsl:text>: </xsl:text>
                  </span>
                  <xsl:call-template name="reason">
                    <xsl:with-param name="text" select="ram:Reason"/>
                    <xsl:with-param name="code" select="ram:ReasonCode"/>
                  </xsl:call-template>
                </td>
                <td class="num">
                  <xsl:for-each select="ram:CategoryTradeTax">
                    <xsl:call-template name="vatCategory"><xsl:with-param name="code" select="ram:CategoryCode"/></xsl:call-template>
                    <xsl:text> </xsl:text>
                    <xsl:call-template name="percent"><xsl:with-param name="value" select="ram:RateApplicablePercent"/></xsl:call-template>
                  </xsl:for-each>
                </td>
                <td class="num">
                  <xsl:call-template name="number"><xsl:with-param name="value" select="ram:BasisAmount"/></xsl:call-template>
                </td>
                <td class="num">
                  <xsl:call-template name="percent"><xsl:with-param name="value" select="ram:CalculationPercent"/></xsl:call-template>
                </td>
                <td class="num">
                  <xsl:if test="normalize-space(ram:ChargeIndicator) != 'true' and normalize-space(ram:ActualAmount) != ''">− </xsl:if>
                  <xsl:call-template name="number"><xsl:with-param name="value" select="ram:ActualAmount"/></xsl:call-template>
                </td>
              </tr>
            </xsl:for-each>
          </tbody>
        </table>
      </div>
    </xsl:if>
  </xsl:template>

  <xsl:template name="vatBreakdown">
    <xsl:variable name="entries" select="$settlement/ram:ApplicableTradeTax"/>
    <xsl:if test="$entries">
      <div class="section">
        <xsl:call-template name="heading"><xsl:with-param name="key" select="'vatBreakdown'"/></xsl:call-template>
        <table class="grid">
          <xsl:call-template name="vatHead"/>
          <tbody>
            <xsl:for-each select="$entries">
              <tr>
                <td>
                  <xsl:call-template name="vatCategory"><xsl:with-param name="code" select="ram:CategoryCode"/></xsl:call-template>
                  <div class="detail">
                    <xsl:call-template name="line">
                      <xsl:with-param name="key" select="'exemption'"/>
                      <xsl:with-param name="value" select="normalize-space(concat(ram:ExemptionReason, ' ', ram:ExemptionReasonCode))"/>
                    </xsl:call-template>
                    <xsl:call-template name="line">
                      <xsl:with-param name="key" select="'taxPoint'"/>
                      <xsl:with-param name="value">
                        <xsl:call-template name="dateOf"><xsl:with-param name="node" select="ram:TaxPointDate"/></xsl:call-template>
                      </xsl:with-param>
                    </xsl:call-template>
                    <xsl:call-template name="line">
                      <xsl:with-param name="key" select="'dueDateCode'"/>
                      <xsl:with-param name="value" select="string(ram:DueDateTypeCode)"/>
                    </xsl:call-template>
                  </div>
                </td>
                <td class="num">
                  <xsl:call-template name="percent"><xsl:with-param name="value" select="ram:RateApplicablePercent"/></xsl:call-template>
                </td>
                <td class="num">
                  <xsl:call-template name="number"><xsl:with-param name="value" select="ram:BasisAmount"/></xsl:call-template>
                </td>
                <td class="num">
                  <xsl:call-template name="number"><xsl:with-param name="value" select="ram:CalculatedAmount"/></xsl:call-template>
                </td>
              </tr>
            </xsl:for-each>
          </tbody>
        </table>
      </div>
    </xsl:if>
  </xsl:template>

  <xsl:template match="ram:ApplicableTradeTax" mode="vatRate">
    <xsl:call-template name="rateCheck">
      <xsl:with-param name="base" select="string(ram:BasisAmount)"/>
      <xsl:with-param name="rate" select="string(ram:RateApplicablePercent)"/>
      <xsl:with-param name="vat" select="string(ram:CalculatedAmount)"/>
      <xsl:with-param name="category" select="ram:CategoryCode"/>
      <xsl:with-param name="currency" select="$currency"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="totals">
    <div class="section">
      <xsl:call-template name="heading"><xsl:with-param name="key" select="'totals'"/></xsl:call-template>
      <table class="totals">
        <xsl:call-template name="totalRow">
          <xsl:with-param name="key" select="'lineSum'"/>
          <xsl:with-param name="amount" select="string($totals/ram:LineTotalAmount)"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="key" select="'allowanceTotal'"/>
          <xsl:with-param name="amount" select="string($totals/ram:AllowanceTotalAmount)"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="key" select="'chargeTotal'"/>
          <xsl:with-param name="amount" select="string($totals/ram:ChargeTotalAmount)"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="key" select="'net'"/>
          <xsl:with-param name="amount" select="string($totals/ram:TaxBasisTotalAmount)"/>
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
          <xsl:with-param name="amount" select="string($totals/ram:GrandTotalAmount)"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="key" select="'prepaid'"/>
          <xsl:with-param name="amount" select="string($totals/ram:TotalPrepaidAmount)"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="key" select="'rounding'"/>
          <xsl:with-param name="amount" select="string($totals/ram:RoundingAmount)"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="key" select="'payable'"/>
          <xsl:with-param name="amount" select="string($totals/ram:DuePayableAmount)"/>
          <xsl:with-param name="class" select="'payable'"/>
        </xsl:call-template>
      </table>
    </div>
  </xsl:template>

  <!-- Every account, BIC and name as the file gives them: one left out could be the one that
       is paid. -->
  <xsl:template name="payment">
    <xsl:variable name="means" select="$paymentMeans"/>
    <xsl:variable name="terms" select="$settlement/ram:SpecifiedTradePaymentTerms"/>
    <xsl:if test="$means or $terms[normalize-space(ram:Description) != '' or normalize-space(ram:DirectDebitMandateID) != '']
                  or normalize-space(concat($settlement/ram:PaymentReference, $settlement/ram:CreditorReferenceID)) != ''">
      <div class="section">
        <xsl:call-template name="heading"><xsl:with-param name="key" select="'payment'"/></xsl:call-template>
        <table class="facts">
          <xsl:for-each select="$means">
            <xsl:call-template name="row">
              <xsl:with-param name="key" select="'means'"/>
              <xsl:with-param name="value">
                <xsl:call-template name="paymentMeans"><xsl:with-param name="code" select="ram:TypeCode"/></xsl:call-template>
                <xsl:if test="normalize-space(ram:Information) != ''">
                  <xsl:value-of select="concat(' – ', normalize-space(ram:Information))"/>
                </xsl:if>
              </xsl:with-param>
            </xsl:call-template>
            <xsl:for-each select="ram:PayeePartyCreditorFinancialAccount">
              <xsl:for-each select="ram:IBANID">
                <xsl:call-template name="row">
                  <xsl:with-param name="key" select="'iban'"/>
                  <xsl:with-param name="value">
                    <xsl:call-template name="account"><xsl:with-param name="value" select="."/></xsl:call-template>
                  </xsl:with-param>
                </xsl:call-template>
              </xsl:for-each>
              <xsl:for-each select="ram:ProprietaryID">
                <xsl:call-template name="row">
                  <xsl:with-param name="key" select="'account'"/>
                  <xsl:with-param name="value">
                    <xsl:call-template name="account"><xsl:with-param name="value" select="."/></xsl:call-template>
                  </xsl:with-param>
                </xsl:call-template>
              </xsl:for-each>
              <xsl:for-each select="ram:AccountName">
                <xsl:call-template name="row">
                  <xsl:with-param name="key" select="'accountName'"/>
                  <xsl:with-param name="value">
                    <xsl:call-template name="visible"><xsl:with-param name="value" select="normalize-space(.)"/></xsl:call-template>
                  </xsl:with-param>
                </xsl:call-template>
              </xsl:for-each>
            </xsl:for-each>
            <xsl:for-each select="ram:PayeeSpecifiedCreditorFinancialInstitution/ram:BICID">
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
            <xsl:call-template name="row">
              <xsl:with-param name="key" select="'card'"/>
              <xsl:with-param name="value" select="string(ram:ApplicableTradeSettlementFinancialCard/ram:ID)"/>
            </xsl:call-template>
            <xsl:call-template name="row">
              <xsl:with-param name="key" select="'cardHolder'"/>
              <xsl:with-param name="value" select="string(ram:ApplicableTradeSettlementFinancialCard/ram:CardholderName)"/>
            </xsl:call-template>
            <xsl:for-each select="ram:PayerPartyDebtorFinancialAccount/ram:IBANID">
              <xsl:call-template name="row">
                <xsl:with-param name="key" select="'debited'"/>
                <xsl:with-param name="value">
                  <xsl:call-template name="account"><xsl:with-param name="value" select="."/></xsl:call-template>
                </xsl:with-param>
              </xsl:call-template>
            </xsl:for-each>
          </xsl:for-each>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'remittance'"/>
            <xsl:with-param name="value" select="string($settlement/ram:PaymentReference)"/>
          </xsl:call-template>
          <xsl:for-each select="$terms">
            <xsl:if test="normalize-space(ram:Description) != ''">
              <xsl:call-template name="row">
                <xsl:with-param name="key" select="'terms'"/>
                <xsl:with-param name="value">
                  <xsl:call-template name="text"><xsl:with-param name="value" select="string(ram:Description)"/></xsl:call-template>
                </xsl:with-param>
              </xsl:call-template>
            </xsl:if>
            <xsl:call-template name="row">
              <xsl:with-param name="key" select="'mandate'"/>
              <xsl:with-param name="value" select="string(ram:DirectDebitMandateID)"/>
            </xsl:call-template>
          </xsl:for-each>
          <xsl:call-template name="row">
            <xsl:with-param name="key" select="'creditorId'"/>
            <xsl:with-param name="value" select="string($settlement/ram:CreditorReferenceID)"/>
          </xsl:call-template>
        </table>
      </div>
    </xsl:if>
  </xsl:template>

  <xsl:template name="notes">
    <xsl:variable name="notes" select="$document/ram:IncludedNote[normalize-space(ram:Content) != '']"/>
    <xsl:if test="$notes">
      <div class="section">
        <xsl:call-template name="heading"><xsl:with-param name="key" select="'notes'"/></xsl:call-template>
        <xsl:for-each select="$notes">
          <p class="note">
            <xsl:if test="normalize-space(ram:SubjectCode) != ''">
              <span class="label">
                <xsl:call-template name="otherCode">
                  <xsl:with-param name="kind" select="'note'"/>
                  <xsl:with-param name="code" select="ram:SubjectCode"/>
                </xsl:call-template>
                <xsl:text>: </xsl:text>
              </span>
            </xsl:if>
            <xsl:call-template name="text"><xsl:with-param name="value" select="string(ram:Content)"/></xsl:call-template>
          </p>
        </xsl:for-each>
      </div>
    </xsl:if>
  </xsl:template>

  <!-- Listed by name and type only: an attached file is never output, opened or linked. -->
  <xsl:template name="documents">
    <xsl:variable name="documents" select="$agreement/ram:AdditionalReferencedDocument"/>
    <xsl:if test="$documents">
      <div class="section">
        <xsl:call-template name="heading"><xsl:with-param name="key" select="'documents'"/></xsl:call-template>
        <ul class="documents">
          <xsl:for-each select="$documents">
            <li>
              <xsl:call-template name="identifier">
                <xsl:with-param name="value" select="ram:IssuerAssignedID"/>
                <xsl:with-param name="scheme" select="ram:ReferenceTypeCode"/>
              </xsl:call-template>
              <xsl:if test="normalize-space(ram:TypeCode) != ''">
                <xsl:text> – </xsl:text>
                <xsl:call-template name="otherCode">
                  <xsl:with-param name="kind" select="'doc'"/>
                  <xsl:with-param name="code" select="ram:TypeCode"/>
                </xsl:call-template>
              </xsl:if>
              <div class="detail">
                <xsl:call-template name="line">
                  <xsl:with-param name="key" select="'description'"/>
                  <xsl:with-param name="value" select="string(ram:Name)"/>
                </xsl:call-template>
                <xsl:call-template name="line">
                  <xsl:with-param name="key" select="'address'"/>
                  <xsl:with-param name="value" select="string(ram:URIID)"/>
                </xsl:call-template>
                <xsl:for-each select="ram:AttachmentBinaryObject">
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
