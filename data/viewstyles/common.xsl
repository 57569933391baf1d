<?xml version="1.0" encoding="UTF-8"?>
<!--
  Tallyvane: what the view sheets of a received e-invoice share. cii.xsl and ubl.xsl find the
  values in their syntax; this sheet gives them the page's words in the desktop's language,
  writes dates, amounts and codes as a person reads them, checks the sums a person relies on,
  and lays the page out for A4 in the house look of Styles/Standard.xsl.
  Every value of the file is output as text: no link, no image, nothing opened.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:output method="html" encoding="UTF-8" indent="yes"
              doctype-system="about:legacy-compat"/>

  <!-- The program always passes these; the defaults are for trying a sheet by hand. -->
  <xsl:param name="lang" select="'en'"/>
  <xsl:param name="dateOrder" select="'ymd'"/>
  <xsl:param name="dateSeparator" select="'-'"/>
  <xsl:param name="decimalSeparator" select="'.'"/>
  <xsl:param name="groupSeparator" select="','"/>
  <xsl:param name="fileName" select="''"/>
  <xsl:param name="embeddedName" select="''"/>

  <!-- The invoice's currency; each syntax's sheet finds it. -->
  <xsl:variable name="currency" select="''"/>

  <!-- The page's words, "|key=text"; "{1}" and so on stand for the figures of a sentence. -->
  <xsl:variable name="words.en"
                select="concat('|file=File|embedded=embedded file',
                               '|number=Invoice number|type=Type|issueDate=Issue date|dueDate=Due date',
                               '|deliveryDate=Delivery date|period=Invoicing period|buyerReference=Buyer reference',
                               '|order=Order|salesOrder=Seller order|contract=Contract|project=Project',
                               '|preceding=Preceding invoice|of=of|despatch=Despatch advice|receiving=Receiving advice',
                               '|tender=Tender or lot|accounting=Buyer accounting reference|currency=Currency',
                               '|taxCurrency=VAT accounting currency|taxPoint=VAT point date|dueDateCode=VAT point',
                               '|profile=Profile|process=Business process',
                               '|seller=Seller|buyer=Buyer|payee=Payee|taxRep=Seller tax representative',
                               '|deliverTo=Deliver to|tradingName=Trading name|partyId=ID|legalId=Registration',
                               '|legalForm=Legal information|vatId=VAT ID|taxNumber=Tax number|contact=Contact',
                               '|phone=Phone|email=Email|department=Department|endpoint=Electronic address',
                               '|location=Location|scheme=scheme',
                               '|lines=Lines|pos=No.|item=Item|quantity=Quantity|price=Net price|vat=VAT',
                               '|lineNet=Net amount|grossPrice=Gross price|priceDiscount=price discount|per=per',
                               '|sellerItem=Seller item no.|buyerItem=Buyer item no.|standardItem=Item ID',
                               '|classification=Classification|origin=Origin|orderLine=Order line|object=Object',
                               '|lineAccounting=Accounting reference|note=Note|linePeriod=Period',
                               '|allowance=Allowance|charge=Charge|allowancesCharges=Allowances and charges',
                               '|reason=Reason|basis=Basis|amount=Amount',
                               '|vatBreakdown=VAT breakdown|category=Category|rate=Rate|taxable=Taxable amount',
                               '|vatAmount=VAT amount|exemption=Exemption reason',
                               '|totals=Totals|lineSum=Sum of lines|allowanceTotal=Allowances|chargeTotal=Charges',
                               '|net=Net total|vatTotal=VAT total|vatTotalTaxCurrency=VAT in accounting currency',
                               '|gross=Gross total|prepaid=Prepaid|rounding=Rounding|payable=Amount due',
                               '|payment=Payment|means=Means of payment|remittance=Remittance information',
                               '|iban=IBAN|account=Account|bic=BIC|accountName=Account name|card=Card',
                               '|cardHolder=Card holder|terms=Payment terms|mandate=Mandate reference',
                               '|creditorId=Creditor ID|debited=Debited account|directDebit=Direct debit',
                               '|notes=Notes|documents=Attached documents|document=Document|description=Description',
                               '|address=Address|attachment=Attached file',
                               '|noLines=The invoice holds no lines.|noNumber=no number',
                               '|agree=The lines add up to the sum of lines, net plus VAT makes the gross total, and the gross total minus prepaid plus rounding makes the amount due.',
                               '|notFull=Only these sums were checked: this is not a full validation of the e-invoice.',
                               '|mm.lines=The lines add up to {1}, but the invoice gives {2} as the sum of lines.',
                               '|mm.net=The sum of lines {1} minus allowances {2} plus charges {3} makes {4}, but the invoice gives {5} as the net total.',
                               '|mm.gross=Net {1} plus VAT {2} makes {3}, but the invoice gives {4} as the gross total.',
                               '|mm.due=Gross {1} minus prepaid {2} plus rounding {3} makes {4}, but the invoice gives {5} as the amount due.',
                               '|')"/>
  <xsl:variable name="words.de"
                select="concat('|file=Datei|embedded=eingebettete Datei',
                               '|number=Rechnungsnummer|type=Art|issueDate=Rechnungsdatum|dueDate=Fällig am',
                               '|deliveryDate=Lieferdatum|period=Abrechnungszeitraum|buyerReference=Käuferreferenz',
                               '|order=Bestellung|salesOrder=Auftrag des Verkäufers|contract=Vertrag|project=Projekt',
                               '|preceding=Vorausgegangene Rechnung|of=vom|despatch=Lieferavis|receiving=Wareneingangsmeldung',
                               '|tender=Vergabe- oder Losnummer|accounting=Buchungsreferenz des Käufers|currency=Währung',
                               '|taxCurrency=Buchungswährung der Umsatzsteuer|taxPoint=Steuerdatum|dueDateCode=Steuerzeitpunkt',
                               '|profile=Profil|process=Geschäftsprozess',
                               '|seller=Verkäufer|buyer=Käufer|payee=Zahlungsempfänger|taxRep=Steuervertreter des Verkäufers',
                               '|deliverTo=Lieferung an|tradingName=Handelsname|partyId=Kennung|legalId=Registernummer',
                               '|legalForm=Rechtliche Angaben|vatId=USt-IdNr.|taxNumber=Steuernummer|contact=Kontakt',
                               '|phone=Telefon|email=E-Mail|department=Abteilung|endpoint=Elektronische Adresse',
                               '|location=Ort|scheme=Schema',
                               '|lines=Positionen|pos=Pos.|item=Artikel|quantity=Menge|price=Nettopreis|vat=USt.',
                               '|lineNet=Nettobetrag|grossPrice=Bruttopreis|priceDiscount=Preisnachlass|per=je',
                               '|sellerItem=Artikelnr. des Verkäufers|buyerItem=Artikelnr. des Käufers|standardItem=Artikelkennung',
                               '|classification=Klassifizierung|origin=Ursprung|orderLine=Bestellposition|object=Objekt',
                               '|lineAccounting=Buchungsreferenz|note=Hinweis|linePeriod=Zeitraum',
                               '|allowance=Abschlag|charge=Zuschlag|allowancesCharges=Abschläge und Zuschläge',
                               '|reason=Grund|basis=Basis|amount=Betrag',
                               '|vatBreakdown=Aufschlüsselung der Umsatzsteuer|category=Kategorie|rate=Satz|taxable=Bemessungsgrundlage',
                               '|vatAmount=Steuerbetrag|exemption=Befreiungsgrund',
                               '|totals=Summen|lineSum=Summe der Positionen|allowanceTotal=Abschläge|chargeTotal=Zuschläge',
                               '|net=Gesamtbetrag netto|vatTotal=Umsatzsteuer gesamt|vatTotalTaxCurrency=Umsatzsteuer in Buchungswährung',
                               '|gross=Gesamtbetrag brutto|prepaid=Bereits gezahlt|rounding=Rundung|payable=Zahlbetrag',
                               '|payment=Zahlung|means=Zahlungsart|remittance=Verwendungszweck',
                               '|iban=IBAN|account=Konto|bic=BIC|accountName=Kontoinhaber|card=Karte',
                               '|cardHolder=Karteninhaber|terms=Zahlungsbedingungen|mandate=Mandatsreferenz',
                               '|creditorId=Gläubiger-ID|debited=Belastetes Konto|directDebit=Lastschrift',
                               '|notes=Bemerkungen|documents=Anhänge|document=Dokument|description=Beschreibung',
                               '|address=Adresse|attachment=Angehängte Datei',
                               '|noLines=Die Rechnung enthält keine Positionen.|noNumber=keine Zahl',
                               '|agree=Die Positionen ergeben die Summe der Positionen, netto plus Umsatzsteuer ergibt brutto, und brutto minus bereits gezahlt plus Rundung ergibt den Zahlbetrag.',
                               '|notFull=Geprüft wurden nur diese Summen: das ist keine vollständige Prüfung der E-Rechnung.',
                               '|mm.lines=Die Positionen ergeben zusammen {1}, die Rechnung nennt als Summe der Positionen aber {2}.',
                               '|mm.net=Summe der Positionen {1} minus Abschläge {2} plus Zuschläge {3} ergibt {4}, die Rechnung nennt als Gesamtbetrag netto aber {5}.',
                               '|mm.gross=Netto {1} plus Umsatzsteuer {2} ergibt {3}, die Rechnung nennt als Gesamtbetrag brutto aber {4}.',
                               '|mm.due=Brutto {1} minus bereits gezahlt {2} plus Rundung {3} ergibt {4}, die Rechnung nennt als Zahlbetrag aber {5}.',
                               '|')"/>
  <xsl:variable name="words">
    <xsl:choose>
      <xsl:when test="$lang = 'de'"><xsl:value-of select="$words.de"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$words.en"/></xsl:otherwise>
    </xsl:choose>
  </xsl:variable>

  <!-- Codes a person would not know, as words: "|code=word" (units "|code=one/more"). -->
  <xsl:variable name="documentTypes.en"
                select="concat('|380=Invoice|381=Credit note|384=Corrected invoice|389=Self-billed invoice',
                               '|326=Partial invoice|386=Prepayment invoice|383=Debit note|393=Factored invoice',
                               '|875=Partial construction invoice|876=Partial final construction invoice',
                               '|877=Final construction invoice|261=Self-billed credit note|262=Consolidated credit note',
                               '|296=Credit note for financial adjustments|308=Delcredere credit note',
                               '|396=Factored credit note|532=Forwarder credit note|527=Self-billed debit note',
                               '|751=Invoice information for accounting purposes|780=Freight invoice|')"/>
  <xsl:variable name="documentTypes.de"
                select="concat('|380=Rechnung|381=Gutschrift|384=Korrigierte Rechnung|389=Selbst ausgestellte Rechnung',
                               '|326=Teilrechnung|386=Vorauszahlungsrechnung|383=Belastungsanzeige|393=Factoring-Rechnung',
                               '|875=Abschlagsrechnung (Bau)|876=Teilschlussrechnung (Bau)',
                               '|877=Schlussrechnung (Bau)|261=Selbst ausgestellte Gutschrift|262=Sammelgutschrift',
                               '|296=Gutschrift für finanzielle Anpassungen|308=Delkredere-Gutschrift',
                               '|396=Factoring-Gutschrift|532=Gutschrift des Spediteurs|527=Selbst ausgestellte Belastungsanzeige',
                               '|751=Rechnungsinformation für Buchhaltungszwecke|780=Frachtrechnung|')"/>
  <xsl:variable name="vatCategories.en"
                select="concat('|S=Standard rate|Z=Zero rated|E=Exempt from VAT|AE=Reverse charge',
                               '|K=Intra-community supply|G=Export outside the EU|O=Not subject to VAT',
                               '|L=Canary Islands general indirect tax|M=Ceuta and Melilla tax|')"/>
  <xsl:variable name="vatCategories.de"
                select="concat('|S=Normalsatz|Z=Nullsatz|E=Steuerbefreit|AE=Umkehrung der Steuerschuld',
                               '|K=Innergemeinschaftliche Lieferung|G=Ausfuhr aus der EU|O=Nicht steuerbar',
                               '|L=Kanarische Inseln (IGIC)|M=Ceuta und Melilla (IPSI)|')"/>
  <xsl:variable name="paymentMeans.en"
                select="concat('|1=Not defined|10=Cash|20=Cheque|30=Credit transfer|31=Debit transfer',
                               '|42=Payment to bank account|48=Bank card|49=Direct debit|54=Credit card',
                               '|55=Debit card|57=Standing agreement|58=SEPA credit transfer|59=SEPA direct debit',
                               '|68=Online payment service|97=Clearing between partners|ZZZ=Mutually defined|')"/>
  <xsl:variable name="paymentMeans.de"
                select="concat('|1=Nicht angegeben|10=Bargeld|20=Scheck|30=Überweisung|31=Debit Transfer',
                               '|42=Zahlung auf ein Bankkonto|48=Bankkarte|49=Lastschrift|54=Kreditkarte',
                               '|55=Debitkarte|57=Dauerauftrag|58=SEPA-Überweisung|59=SEPA-Lastschrift',
                               '|68=Online-Zahlungsdienst|97=Verrechnung|ZZZ=Gegenseitig vereinbart|')"/>
  <xsl:variable name="units.en"
                select="concat('|HUR=hour/hours|DAY=day/days|WEE=week/weeks|MON=month/months|ANN=year/years',
                               '|MIN=minute/minutes|SEC=second/seconds|H87=piece/pieces|C62=piece/pieces',
                               '|EA=each/each|XPP=piece/pieces|NAR=article/articles|PR=pair/pairs|SET=set/sets',
                               '|LS=lump sum/lump sums|XPK=package/packages|XBX=box/boxes|XPA=packet/packets',
                               '|KGM=kilogram/kilograms|GRM=gram/grams|TNE=tonne/tonnes',
                               '|MTR=metre/metres|CMT=centimetre/centimetres|MMT=millimetre/millimetres|KMT=kilometre/kilometres',
                               '|MTK=square metre/square metres|MTQ=cubic metre/cubic metres',
                               '|LTR=litre/litres|MLT=millilitre/millilitres|KWH=kilowatt hour/kilowatt hours',
                               '|P1=percent/percent|')"/>
  <xsl:variable name="units.de"
                select="concat('|HUR=Stunde/Stunden|DAY=Tag/Tage|WEE=Woche/Wochen|MON=Monat/Monate|ANN=Jahr/Jahre',
                               '|MIN=Minute/Minuten|SEC=Sekunde/Sekunden|H87=Stück/Stück|C62=Stück/Stück',
                               '|EA=Stück/Stück|XPP=Stück/Stück|NAR=Artikel/Artikel|PR=Paar/Paar|SET=Satz/Sätze',
                               '|LS=Pauschale/Pauschalen|XPK=Packung/Packungen|XBX=Kiste/Kisten|XPA=Päckchen/Päckchen',
                               '|KGM=Kilogramm/Kilogramm|GRM=Gramm/Gramm|TNE=Tonne/Tonnen',
                               '|MTR=Meter/Meter|CMT=Zentimeter/Zentimeter|MMT=Millimeter/Millimeter|KMT=Kilometer/Kilometer',
                               '|MTK=Quadratmeter/Quadratmeter|MTQ=Kubikmeter/Kubikmeter',
                               '|LTR=Liter/Liter|MLT=Milliliter/Milliliter|KWH=Kilowattstunde/Kilowattstunden',
                               '|P1=Prozent/Prozent|')"/>
  <!-- Attached documents, notes and allowances or charges. -->
  <xsl:variable name="otherCodes.en"
                select="concat('|doc.916=Supporting document|doc.50=Tender or lot|doc.130=Invoiced object',
                               '|note.AAI=General information|note.AAR=Terms of delivery|note.AAB=Terms of payment',
                               '|note.PMT=Payment information|note.REG=Regulatory information|note.SUR=Seller remarks',
                               '|note.TXD=Tax declaration|note.CUS=Customs declaration|note.ABL=Legal information',
                               '|reason.95=Discount|reason.100=Special agreement|reason.102=Fixed long term',
                               '|reason.104=Standard|reason.105=Yearly turnover|reason.41=Bonus for works ahead of schedule',
                               '|reason.42=Other bonus|reason.60=Consumer discount|reason.64=Special agreement',
                               '|reason.65=Production error discount|reason.66=New outlet discount|reason.67=Sample discount',
                               '|reason.68=End-of-range discount|reason.70=Incoterm discount|reason.88=Material surcharge',
                               '|reason.ABL=Additional packaging|reason.FC=Freight|reason.ADR=Other services',
                               '|reason.AA=Advertising|reason.ABK=Miscellaneous|reason.FI=Financing|reason.TAC=Testing',
                               '|reason.PC=Packing|reason.IN=Insurance|reason.SAA=Shipping and handling|')"/>
  <xsl:variable name="otherCodes.de"
                select="concat('|doc.916=Rechnungsbegründende Unterlage|doc.50=Vergabe oder Los|doc.130=Abgerechnetes Objekt',
                               '|note.AAI=Allgemeine Information|note.AAR=Lieferbedingungen|note.AAB=Zahlungsbedingungen',
                               '|note.PMT=Zahlungsinformation|note.REG=Regulatorische Information|note.SUR=Anmerkung des Verkäufers',
                               '|note.TXD=Steuerliche Angabe|note.CUS=Zollerklärung|note.ABL=Rechtliche Information',
                               '|reason.95=Rabatt|reason.100=Sondervereinbarung|reason.102=Langfristige Vereinbarung',
                               '|reason.104=Standard|reason.105=Jahresumsatz|reason.41=Bonus für vorzeitige Arbeiten',
                               '|reason.42=Sonstiger Bonus|reason.60=Verbraucherrabatt|reason.64=Sondervereinbarung',
                               '|reason.65=Rabatt für Produktionsfehler|reason.66=Neueröffnungsrabatt|reason.67=Musterrabatt',
                               '|reason.68=Auslaufrabatt|reason.70=Incoterm-Rabatt|reason.88=Materialzuschlag',
                               '|reason.ABL=Zusätzliche Verpackung|reason.FC=Fracht|reason.ADR=Andere Leistungen',
                               '|reason.AA=Werbung|reason.ABK=Sonstiges|reason.FI=Finanzierung|reason.TAC=Prüfung',
                               '|reason.PC=Verpackung|reason.IN=Versicherung|reason.SAA=Versand und Bearbeitung|')"/>

  <!-- The page's word for key. -->
  <xsl:template name="word">
    <xsl:param name="key"/>
    <xsl:value-of select="substring-before(substring-after($words, concat('|', $key, '=')), '|')"/>
  </xsl:template>

  <!-- The word for code in table, or the code as written when the table has none. -->
  <xsl:template name="lookup">
    <xsl:param name="table"/>
    <xsl:param name="code"/>
    <xsl:variable name="key" select="normalize-space($code)"/>
    <xsl:variable name="found"
                  select="substring-before(substring-after($table, concat('|', $key, '=')), '|')"/>
    <xsl:choose>
      <xsl:when test="$key = '' or contains($key, '|') or contains($key, '=') or $found = ''">
        <xsl:value-of select="$key"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$found"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="documentType">
    <xsl:param name="code"/>
    <xsl:call-template name="lookup">
      <xsl:with-param name="table">
        <xsl:choose>
          <xsl:when test="$lang = 'de'"><xsl:value-of select="$documentTypes.de"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="$documentTypes.en"/></xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
      <xsl:with-param name="code" select="$code"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="vatCategory">
    <xsl:param name="code"/>
    <xsl:call-template name="lookup">
      <xsl:with-param name="table">
        <xsl:choose>
          <xsl:when test="$lang = 'de'"><xsl:value-of select="$vatCategories.de"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="$vatCategories.en"/></xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
      <xsl:with-param name="code" select="$code"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="paymentMeans">
    <xsl:param name="code"/>
    <xsl:call-template name="lookup">
      <xsl:with-param name="table">
        <xsl:choose>
          <xsl:when test="$lang = 'de'"><xsl:value-of select="$paymentMeans.de"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="$paymentMeans.en"/></xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
      <xsl:with-param name="code" select="$code"/>
    </xsl:call-template>
  </xsl:template>

  <!-- kind: doc, note or reason; the code as written when the table has no word for it. -->
  <xsl:template name="otherCode">
    <xsl:param name="kind"/>
    <xsl:param name="code"/>
    <xsl:variable name="key" select="normalize-space($code)"/>
    <xsl:variable name="table">
      <xsl:choose>
        <xsl:when test="$lang = 'de'"><xsl:value-of select="$otherCodes.de"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$otherCodes.en"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="found"
                  select="substring-before(substring-after($table, concat('|', $kind, '.', $key, '=')), '|')"/>
    <xsl:choose>
      <xsl:when test="$key = '' or contains($key, '|') or contains($key, '=') or $found = ''">
        <xsl:value-of select="$key"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$found"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A unit code as a word, singular for a quantity of one. -->
  <xsl:template name="unit">
    <xsl:param name="code"/>
    <xsl:param name="quantity"/>
    <xsl:variable name="key" select="normalize-space($code)"/>
    <xsl:variable name="table">
      <xsl:choose>
        <xsl:when test="$lang = 'de'"><xsl:value-of select="$units.de"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$units.en"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="found"
                  select="substring-before(substring-after($table, concat('|', $key, '=')), '|')"/>
    <xsl:choose>
      <xsl:when test="$key = '' or contains($key, '|') or contains($key, '=') or $found = ''">
        <xsl:value-of select="$key"/>
      </xsl:when>
      <xsl:when test="number($quantity) = 1 or number($quantity) = -1">
        <xsl:value-of select="substring-before($found, '/')"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="substring-after($found, '/')"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A date of the file (yyyyMMdd or yyyy-MM-dd) in the desktop's order; anything else as
       written. -->
  <xsl:template name="date">
    <xsl:param name="value"/>
    <xsl:variable name="text" select="normalize-space($value)"/>
    <xsl:variable name="digits">
      <xsl:choose>
        <xsl:when test="string-length($text) = 10 and substring($text, 5, 1) = '-' and substring($text, 8, 1) = '-'">
          <xsl:value-of select="translate($text, '-', '')"/>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="year" select="substring($digits, 1, 4)"/>
    <xsl:variable name="month" select="substring($digits, 5, 2)"/>
    <xsl:variable name="day" select="substring($digits, 7, 2)"/>
    <xsl:choose>
      <xsl:when test="string-length($digits) = 8 and translate($digits, '0123456789', '') = ''
                      and number($month) >= 1 and number($month) &lt;= 12
                      and number($day) >= 1 and number($day) &lt;= 31">
        <xsl:choose>
          <xsl:when test="$dateOrder = 'mdy'">
            <xsl:value-of select="concat($month, $dateSeparator, $day, $dateSeparator, $year)"/>
          </xsl:when>
          <xsl:when test="$dateOrder = 'ymd'">
            <xsl:value-of select="concat($year, $dateSeparator, $month, $dateSeparator, $day)"/>
          </xsl:when>
          <xsl:otherwise>
            <xsl:value-of select="concat($day, $dateSeparator, $month, $dateSeparator, $year)"/>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$text"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- "from – until", either alone. -->
  <xsl:template name="period">
    <xsl:param name="start"/>
    <xsl:param name="end"/>
    <xsl:call-template name="date">
      <xsl:with-param name="value" select="$start"/>
    </xsl:call-template>
    <xsl:if test="normalize-space($start) != '' or normalize-space($end) != ''">
      <xsl:text> – </xsl:text>
    </xsl:if>
    <xsl:call-template name="date">
      <xsl:with-param name="value" select="$end"/>
    </xsl:call-template>
  </xsl:template>

  <!-- A number in the desktop's separators with at least decimals places (2 or 0) and up to
       six when the file gives them; the text as written when it is not a number. -->
  <xsl:template name="number">
    <xsl:param name="value"/>
    <xsl:param name="decimals" select="2"/>
    <xsl:variable name="text" select="normalize-space($value)"/>
    <xsl:choose>
      <xsl:when test="string(number($text)) = 'NaN'">
        <xsl:value-of select="$text"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="pattern">
          <xsl:choose>
            <xsl:when test="$decimals = 2">#,##0.00####</xsl:when>
            <xsl:otherwise>#,##0.######</xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:value-of select="translate(format-number(number($text), $pattern), ',.',
                                        concat($groupSeparator, $decimalSeparator))"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- An amount and its currency: "1.436,50 NOK". -->
  <xsl:template name="money">
    <xsl:param name="value"/>
    <xsl:param name="currency"/>
    <xsl:if test="normalize-space($value) != ''">
      <xsl:call-template name="number">
        <xsl:with-param name="value" select="$value"/>
      </xsl:call-template>
      <xsl:if test="normalize-space($currency) != ''">
        <xsl:value-of select="concat(' ', normalize-space($currency))"/>
      </xsl:if>
    </xsl:if>
  </xsl:template>

  <!-- A rate: "25 %". -->
  <xsl:template name="percent">
    <xsl:param name="value"/>
    <xsl:if test="normalize-space($value) != ''">
      <xsl:call-template name="number">
        <xsl:with-param name="value" select="$value"/>
        <xsl:with-param name="decimals" select="0"/>
      </xsl:call-template>
      <xsl:text> %</xsl:text>
    </xsl:if>
  </xsl:template>

  <!-- An IBAN in groups of four; any other account as written. -->
  <xsl:template name="account">
    <xsl:param name="value"/>
    <xsl:variable name="bare" select="translate(normalize-space($value), ' ', '')"/>
    <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
    <xsl:choose>
      <xsl:when test="string-length($bare) >= 15 and string-length($bare) &lt;= 34
                      and translate(substring($bare, 1, 2), $upper, '') = ''
                      and translate(substring($bare, 3, 2), '0123456789', '') = ''
                      and translate($bare, concat($upper, '0123456789'), '') = ''">
        <xsl:call-template name="fours">
          <xsl:with-param name="text" select="$bare"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="normalize-space($value)"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="fours">
    <xsl:param name="text"/>
    <xsl:value-of select="substring($text, 1, 4)"/>
    <xsl:if test="string-length($text) > 4">
      <xsl:text> </xsl:text>
      <xsl:call-template name="fours">
        <xsl:with-param name="text" select="substring($text, 5)"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- A value and, when given, its scheme: "1238764941386 (0088)". -->
  <xsl:template name="identifier">
    <xsl:param name="value"/>
    <xsl:param name="scheme"/>
    <xsl:value-of select="normalize-space($value)"/>
    <xsl:if test="normalize-space($scheme) != '' and normalize-space($value) != ''">
      <span class="scheme"><xsl:value-of select="concat(' (', normalize-space($scheme), ')')"/></span>
    </xsl:if>
  </xsl:template>

  <!-- Text in place of "{n}" in a sentence, for n from 1 to 5. -->
  <xsl:template name="fill">
    <xsl:param name="text"/>
    <xsl:param name="a1"/>
    <xsl:param name="a2"/>
    <xsl:param name="a3"/>
    <xsl:param name="a4"/>
    <xsl:param name="a5"/>
    <xsl:choose>
      <xsl:when test="contains($text, '{')">
        <xsl:value-of select="substring-before($text, '{')"/>
        <xsl:variable name="n" select="substring(substring-after($text, '{'), 1, 1)"/>
        <xsl:choose>
          <xsl:when test="$n = '1'"><xsl:value-of select="$a1"/></xsl:when>
          <xsl:when test="$n = '2'"><xsl:value-of select="$a2"/></xsl:when>
          <xsl:when test="$n = '3'"><xsl:value-of select="$a3"/></xsl:when>
          <xsl:when test="$n = '4'"><xsl:value-of select="$a4"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="$a5"/></xsl:otherwise>
        </xsl:choose>
        <xsl:call-template name="fill">
          <xsl:with-param name="text" select="substring-after(substring-after($text, '{'), '}')"/>
          <xsl:with-param name="a1" select="$a1"/>
          <xsl:with-param name="a2" select="$a2"/>
          <xsl:with-param name="a3" select="$a3"/>
          <xsl:with-param name="a4" select="$a4"/>
          <xsl:with-param name="a5" select="$a5"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$text"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- An amount of the check, rounded to the cent, with the currency; a sum over a figure
       that is no number is said to be none. -->
  <xsl:template name="cents">
    <xsl:param name="value"/>
    <xsl:param name="currency"/>
    <xsl:choose>
      <xsl:when test="string(number($value)) = 'NaN'">
        <xsl:call-template name="word"><xsl:with-param name="key" select="'noNumber'"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="money">
          <xsl:with-param name="value" select="round(number($value) * 100) div 100"/>
          <xsl:with-param name="currency" select="$currency"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A figure as the invoice states it, in the check: one that is no number is quoted as
       written and said to be none, since "250,33" would read as an amount. -->
  <xsl:template name="stated">
    <xsl:param name="value"/>
    <xsl:param name="currency"/>
    <xsl:choose>
      <xsl:when test="string(number($value)) = 'NaN'">
        <xsl:value-of select="concat('&quot;', normalize-space($value), '&quot; (')"/>
        <xsl:call-template name="word"><xsl:with-param name="key" select="'noNumber'"/></xsl:call-template>
        <xsl:text>)</xsl:text>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="money">
          <xsl:with-param name="value" select="$value"/>
          <xsl:with-param name="currency" select="$currency"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The check of the sums a person relies on, in cents. A figure the file leaves out counts
       as zero where the invoice may leave it out (allowances, charges, VAT, prepaid,
       rounding); a sum the file does not state is not checked. -->
  <xsl:template name="check">
    <xsl:param name="hasLines"/>
    <xsl:param name="linesAddUp"/>
    <xsl:param name="lineSum"/>
    <xsl:param name="allowances"/>
    <xsl:param name="charges"/>
    <xsl:param name="net"/>
    <xsl:param name="vat"/>
    <xsl:param name="gross"/>
    <xsl:param name="prepaid"/>
    <xsl:param name="rounding"/>
    <xsl:param name="due"/>
    <xsl:param name="currency"/>
    <xsl:variable name="n.allowances" select="number(concat(normalize-space($allowances), substring('0', 1, number(normalize-space($allowances) = ''))))"/>
    <xsl:variable name="n.charges" select="number(concat(normalize-space($charges), substring('0', 1, number(normalize-space($charges) = ''))))"/>
    <xsl:variable name="n.vat" select="number(concat(normalize-space($vat), substring('0', 1, number(normalize-space($vat) = ''))))"/>
    <xsl:variable name="n.prepaid" select="number(concat(normalize-space($prepaid), substring('0', 1, number(normalize-space($prepaid) = ''))))"/>
    <xsl:variable name="n.rounding" select="number(concat(normalize-space($rounding), substring('0', 1, number(normalize-space($rounding) = ''))))"/>
    <xsl:variable name="linesWrong"
                  select="$hasLines and normalize-space($lineSum) != ''
                          and not(round(number($linesAddUp) * 100) = round(number($lineSum) * 100))"/>
    <xsl:variable name="netMade" select="number($lineSum) - $n.allowances + $n.charges"/>
    <xsl:variable name="netWrong"
                  select="normalize-space($lineSum) != '' and normalize-space($net) != ''
                          and not(round($netMade * 100) = round(number($net) * 100))"/>
    <xsl:variable name="grossMade" select="number($net) + $n.vat"/>
    <xsl:variable name="grossWrong"
                  select="normalize-space($net) != '' and normalize-space($gross) != ''
                          and not(round($grossMade * 100) = round(number($gross) * 100))"/>
    <xsl:variable name="dueMade" select="number($gross) - $n.prepaid + $n.rounding"/>
    <xsl:variable name="dueWrong"
                  select="normalize-space($gross) != '' and normalize-space($due) != ''
                          and not(round($dueMade * 100) = round(number($due) * 100))"/>
    <div class="check">
      <xsl:choose>
        <xsl:when test="$linesWrong or $netWrong or $grossWrong or $dueWrong">
          <xsl:if test="$linesWrong">
            <p class="mismatch">
              <xsl:call-template name="fill">
                <xsl:with-param name="text">
                  <xsl:call-template name="word"><xsl:with-param name="key" select="'mm.lines'"/></xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="a1">
                  <xsl:call-template name="cents">
                    <xsl:with-param name="value" select="$linesAddUp"/>
                    <xsl:with-param name="currency" select="$currency"/>
                  </xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="a2">
                  <xsl:call-template name="stated">
                    <xsl:with-param name="value" select="$lineSum"/>
                    <xsl:with-param name="currency" select="$currency"/>
                  </xsl:call-template>
                </xsl:with-param>
              </xsl:call-template>
            </p>
          </xsl:if>
          <xsl:if test="$netWrong">
            <p class="mismatch">
              <xsl:call-template name="fill">
                <xsl:with-param name="text">
                  <xsl:call-template name="word"><xsl:with-param name="key" select="'mm.net'"/></xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="a1">
                  <xsl:call-template name="stated">
                    <xsl:with-param name="value" select="$lineSum"/>
                    <xsl:with-param name="currency" select="$currency"/>
                  </xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="a2">
                  <xsl:call-template name="cents">
                    <xsl:with-param name="value" select="$n.allowances"/>
                    <xsl:with-param name="currency" select="$currency"/>
                  </xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="a3">
                  <xsl:call-template name="cents">
                    <xsl:with-param name="value" select="$n.charges"/>
                    <xsl:with-param name="currency" select="$currency"/>
                  </xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="a4">
                  <xsl:call-template name="cents">
                    <xsl:with-param name="value" select="$netMade"/>
                    <xsl:with-param name="currency" select="$currency"/>
                  </xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="a5">
                  <xsl:call-template name="stated">
                    <xsl:with-param name="value" select="$net"/>
                    <xsl:with-param name="currency" select="$currency"/>
                  </xsl:call-template>
                </xsl:with-param>
              </xsl:call-template>
            </p>
          </xsl:if>
          <xsl:if test="$grossWrong">
            <p class="mismatch">
              <xsl:call-template name="fill">
                <xsl:with-param name="text">
                  <xsl:call-template name="word"><xsl:with-param name="key" select="'mm.gross'"/></xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="a1">
                  <xsl:call-template name="stated">
                    <xsl:with-param name="value" select="$net"/>
                    <xsl:with-param name="currency" select="$currency"/>
                  </xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="a2">
                  <xsl:call-template name="cents">
                    <xsl:with-param name="value" select="$n.vat"/>
                    <xsl:with-param name="currency" select="$currency"/>
                  </xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="a3">
                  <xsl:call-template name="cents">
                    <xsl:with-param name="value" select="$grossMade"/>
                    <xsl:with-param name="currency" select="$currency"/>
                  </xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="a4">
                  <xsl:call-template name="stated">
                    <xsl:with-param name="value" select="$gross"/>
                    <xsl:with-param name="currency" select="$currency"/>
                  </xsl:call-template>
                </xsl:with-param>
              </xsl:call-template>
            </p>
          </xsl:if>
          <xsl:if test="$dueWrong">
            <p class="mismatch">
              <xsl:call-template name="fill">
                <xsl:with-param name="text">
                  <xsl:call-template name="word"><xsl:with-param name="key" select="'mm.due'"/></xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="a1">
                  <xsl:call-template name="stated">
                    <xsl:with-param name="value" select="$gross"/>
                    <xsl:with-param name="currency" select="$currency"/>
                  </xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="a2">
                  <xsl:call-template name="cents">
                    <xsl:with-param name="value" select="$n.prepaid"/>
                    <xsl:with-param name="currency" select="$currency"/>
                  </xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="a3">
                  <xsl:call-template name="cents">
                    <xsl:with-param name="value" select="$n.rounding"/>
                    <xsl:with-param name="currency" select="$currency"/>
                  </xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="a4">
                  <xsl:call-template name="cents">
                    <xsl:with-param name="value" select="$dueMade"/>
                    <xsl:with-param name="currency" select="$currency"/>
                  </xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="a5">
                  <xsl:call-template name="stated">
                    <xsl:with-param name="value" select="$due"/>
                    <xsl:with-param name="currency" select="$currency"/>
                  </xsl:call-template>
                </xsl:with-param>
              </xsl:call-template>
            </p>
          </xsl:if>
        </xsl:when>
        <xsl:otherwise>
          <p class="agree">
            <xsl:call-template name="word"><xsl:with-param name="key" select="'agree'"/></xsl:call-template>
          </p>
        </xsl:otherwise>
      </xsl:choose>
      <p class="scope">
        <xsl:call-template name="word"><xsl:with-param name="key" select="'notFull'"/></xsl:call-template>
      </p>
    </div>
  </xsl:template>

  <!-- A row "label  value" of a facts table, or nothing when the value is empty. -->
  <xsl:template name="row">
    <xsl:param name="key"/>
    <xsl:param name="value"/>
    <xsl:if test="normalize-space($value) != ''">
      <tr>
        <td class="label">
          <xsl:call-template name="word"><xsl:with-param name="key" select="$key"/></xsl:call-template>
        </td>
        <td><xsl:copy-of select="$value"/></td>
      </tr>
    </xsl:if>
  </xsl:template>

  <!-- A line of a party's card, or nothing when empty; with a label when key is given. -->
  <xsl:template name="line">
    <xsl:param name="key" select="''"/>
    <xsl:param name="value"/>
    <xsl:param name="class" select="''"/>
    <xsl:if test="normalize-space($value) != ''">
      <div>
        <xsl:if test="$class != ''">
          <xsl:attribute name="class"><xsl:value-of select="$class"/></xsl:attribute>
        </xsl:if>
        <xsl:if test="$key != ''">
          <span class="label">
            <xsl:call-template name="word"><xsl:with-param name="key" select="$key"/></xsl:call-template>
            <xsl:text>: </xsl:text>
          </span>
        </xsl:if>
        <xsl:copy-of select="$value"/>
      </div>
    </xsl:if>
  </xsl:template>

  <!-- A heading of a section. -->
  <xsl:template name="heading">
    <xsl:param name="key"/>
    <h2>
      <xsl:call-template name="word"><xsl:with-param name="key" select="$key"/></xsl:call-template>
    </h2>
  </xsl:template>

  <!-- The place line of an address: postcode and city, then the region. -->
  <xsl:template name="place">
    <xsl:param name="postcode"/>
    <xsl:param name="city"/>
    <xsl:value-of select="normalize-space(concat(normalize-space($postcode), ' ', normalize-space($city)))"/>
  </xsl:template>

  <!-- A text with its line breaks kept: each line feed becomes <br>. The text is cut in two
       near its middle, at the first line break after it, and each part done alike, so that
       the calls nest about as deep as the logarithm of its length: a call per line would
       reach libxslt's limit of nested templates with a note of some thousand lines. -->
  <xsl:template name="text">
    <xsl:param name="value"/>
    <xsl:choose>
      <xsl:when test="contains($value, '&#10;')">
        <xsl:variable name="half" select="floor(string-length($value) div 2)"/>
        <xsl:variable name="second" select="substring($value, $half + 1)"/>
        <xsl:choose>
          <xsl:when test="contains($second, '&#10;')">
            <xsl:call-template name="text">
              <xsl:with-param name="value"
                              select="concat(substring($value, 1, $half), substring-before($second, '&#10;'))"/>
            </xsl:call-template>
            <br/>
            <xsl:call-template name="text">
              <xsl:with-param name="value" select="substring-after($second, '&#10;')"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise>
            <xsl:call-template name="text">
              <xsl:with-param name="value" select="substring($value, 1, $half)"/>
            </xsl:call-template>
            <xsl:value-of select="$second"/>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$value"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The heading of the page: type and number, the file it came from. -->
  <xsl:template name="pageHeading">
    <xsl:param name="typeCode"/>
    <xsl:param name="number"/>
    <h1>
      <xsl:call-template name="documentType">
        <xsl:with-param name="code" select="$typeCode"/>
      </xsl:call-template>
      <xsl:text> </xsl:text>
      <xsl:value-of select="normalize-space($number)"/>
    </h1>
    <xsl:if test="$fileName != ''">
      <p class="source">
        <xsl:call-template name="word"><xsl:with-param name="key" select="'file'"/></xsl:call-template>
        <xsl:value-of select="concat(': ', $fileName)"/>
        <xsl:if test="$embeddedName != ''">
          <xsl:text> (</xsl:text>
          <xsl:call-template name="word"><xsl:with-param name="key" select="'embedded'"/></xsl:call-template>
          <xsl:value-of select="concat(' ', $embeddedName, ')')"/>
        </xsl:if>
      </p>
    </xsl:if>
  </xsl:template>

  <xsl:template name="title">
    <xsl:param name="typeCode"/>
    <xsl:param name="number"/>
    <title>
      <xsl:call-template name="documentType">
        <xsl:with-param name="code" select="$typeCode"/>
      </xsl:call-template>
      <xsl:value-of select="concat(' ', normalize-space($number))"/>
    </title>
  </xsl:template>

  <xsl:template name="totalRow">
    <xsl:param name="key"/>
    <xsl:param name="amount"/>
    <xsl:param name="currencyOf" select="$currency"/>
    <xsl:param name="class" select="''"/>
    <xsl:if test="normalize-space($amount) != ''">
      <tr class="{$class}">
        <td class="label">
          <xsl:call-template name="word"><xsl:with-param name="key" select="$key"/></xsl:call-template>
        </td>
        <td class="num">
          <xsl:call-template name="money">
            <xsl:with-param name="value" select="$amount"/>
            <xsl:with-param name="currency" select="$currencyOf"/>
          </xsl:call-template>
        </td>
      </tr>
    </xsl:if>
  </xsl:template>

  <!-- A reason as written and its code as a word: "Loyal customer (Discount)". -->
  <xsl:template name="reason">
    <xsl:param name="text"/>
    <xsl:param name="code"/>
    <xsl:variable name="codeWord">
      <xsl:call-template name="otherCode">
        <xsl:with-param name="kind" select="'reason'"/>
        <xsl:with-param name="code" select="$code"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:value-of select="normalize-space($text)"/>
    <xsl:if test="$codeWord != ''">
      <xsl:choose>
        <xsl:when test="normalize-space($text) != ''">
          <xsl:value-of select="concat(' (', $codeWord, ')')"/>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="$codeWord"/></xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>

  <!-- The head of the lines table. -->
  <xsl:template name="linesHead">
    <thead>
      <tr>
        <th class="pos"><xsl:call-template name="word"><xsl:with-param name="key" select="'pos'"/></xsl:call-template></th>
        <th><xsl:call-template name="word"><xsl:with-param name="key" select="'item'"/></xsl:call-template></th>
        <th class="num quantity"><xsl:call-template name="word"><xsl:with-param name="key" select="'quantity'"/></xsl:call-template></th>
        <th class="num price">
          <xsl:call-template name="word"><xsl:with-param name="key" select="'price'"/></xsl:call-template>
          <xsl:value-of select="concat(' ', $currency)"/>
        </th>
        <th class="num vat"><xsl:call-template name="word"><xsl:with-param name="key" select="'vat'"/></xsl:call-template></th>
        <th class="num net">
          <xsl:call-template name="word"><xsl:with-param name="key" select="'lineNet'"/></xsl:call-template>
          <xsl:value-of select="concat(' ', $currency)"/>
        </th>
      </tr>
    </thead>
  </xsl:template>

  <!-- "per 10 hours" after a price given for more than one unit. -->
  <xsl:template name="basisQuantity">
    <xsl:param name="quantity"/>
    <xsl:if test="normalize-space($quantity) != '' and not(number($quantity) = 1)">
      <xsl:text> </xsl:text>
      <span class="detail">
        <xsl:call-template name="word"><xsl:with-param name="key" select="'per'"/></xsl:call-template>
        <xsl:text> </xsl:text>
        <xsl:call-template name="number">
          <xsl:with-param name="value" select="$quantity"/>
          <xsl:with-param name="decimals" select="0"/>
        </xsl:call-template>
        <xsl:text> </xsl:text>
        <xsl:call-template name="unit">
          <xsl:with-param name="code" select="$quantity/@unitCode"/>
          <xsl:with-param name="quantity" select="$quantity"/>
        </xsl:call-template>
      </span>
    </xsl:if>
  </xsl:template>

  <!-- The head of the document allowances and charges table. -->
  <xsl:template name="allowancesHead">
    <thead>
      <tr>
        <th><xsl:call-template name="word"><xsl:with-param name="key" select="'reason'"/></xsl:call-template></th>
        <th class="num"><xsl:call-template name="word"><xsl:with-param name="key" select="'vat'"/></xsl:call-template></th>
        <th class="num"><xsl:call-template name="word"><xsl:with-param name="key" select="'basis'"/></xsl:call-template></th>
        <th class="num">%</th>
        <th class="num">
          <xsl:call-template name="word"><xsl:with-param name="key" select="'amount'"/></xsl:call-template>
          <xsl:value-of select="concat(' ', $currency)"/>
        </th>
      </tr>
    </thead>
  </xsl:template>

  <!-- The head of the VAT breakdown table. -->
  <xsl:template name="vatHead">
    <thead>
      <tr>
        <th><xsl:call-template name="word"><xsl:with-param name="key" select="'category'"/></xsl:call-template></th>
        <th class="num"><xsl:call-template name="word"><xsl:with-param name="key" select="'rate'"/></xsl:call-template></th>
        <th class="num">
          <xsl:call-template name="word"><xsl:with-param name="key" select="'taxable'"/></xsl:call-template>
          <xsl:value-of select="concat(' ', $currency)"/>
        </th>
        <th class="num">
          <xsl:call-template name="word"><xsl:with-param name="key" select="'vatAmount'"/></xsl:call-template>
          <xsl:value-of select="concat(' ', $currency)"/>
        </th>
      </tr>
    </thead>
  </xsl:template>

  <xsl:template name="css">
    <style type="text/css">
      @page { size: A4; margin: 15mm 20mm 15mm 25mm; }
      html { background: #ffffff; }
      body {
        margin: 0; color: #1d1d1f;
        font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif;
        font-size: 9pt; line-height: 1.3;
      }
      .sheet { width: 165mm; }
      @media screen {
        html { background: #e6e6e6; }
        .sheet {
          margin: 8mm auto; padding: 15mm 20mm 15mm 25mm; min-height: 267mm;
          background: #ffffff; box-shadow: 0 0 3mm rgba(0, 0, 0, 0.25);
        }
      }
      h1 { font-size: 14pt; margin: 0 0 1mm 0; }
      h2 {
        font-size: 10pt; margin: 5mm 0 1.5mm 0; padding-bottom: 0.5mm;
        border-bottom: 0.8pt solid #1d1d1f; break-after: avoid; page-break-after: avoid;
      }
      p { margin: 0 0 1.5mm 0; }
      .source { color: #555555; font-size: 8pt; overflow-wrap: break-word; }
      .check { margin: 3mm 0 4mm 0; padding: 2mm 3mm; border: 0.8pt solid #999999; }
      .check p:last-child { margin-bottom: 0; }
      .check .mismatch { color: #b00020; font-weight: bold; }
      .check .scope { color: #555555; font-size: 8pt; }
      .label { color: #555555; }
      .scheme { color: #555555; font-size: 8pt; }
      table { border-collapse: collapse; }
      table.facts { width: 100%; }
      table.facts td { padding: 0 4mm 0.6mm 0; vertical-align: top; overflow-wrap: anywhere; }
      table.facts td.label { white-space: nowrap; width: 1%; }
      /* Two tables side by side share the width: long labels wrap, values break anywhere. */
      .parties table.facts { table-layout: fixed; }
      .parties table.facts td.label { white-space: normal; overflow-wrap: normal; width: 45%; }
      .parties { display: table; width: 100%; table-layout: fixed; margin-top: 2mm; }
      .parties > .party { display: table-cell; vertical-align: top; padding-right: 5mm; }
      .parties > .party:last-child { padding-right: 0; }
      .party h2 { margin-top: 3mm; }
      .party .name { font-weight: bold; font-size: 10pt; }
      .party div { overflow-wrap: break-word; }
      table.grid { width: 100%; margin: 1mm 0 2mm 0; }
      table.grid thead { display: table-header-group; }
      table.grid th {
        text-align: left; font-weight: bold; padding: 1mm 1.5mm;
        border-bottom: 0.8pt solid #1d1d1f; vertical-align: bottom;
      }
      table.grid td {
        padding: 1mm 1.5mm; border-bottom: 0.3pt solid #cccccc; vertical-align: top;
        overflow-wrap: break-word;
      }
      table.grid tr { break-inside: avoid; page-break-inside: avoid; }
      table.grid .num { text-align: right; white-space: nowrap; }
      table.grid .pos { width: 8mm; color: #555555; }
      table.grid .name { font-weight: bold; }
      table.grid .detail { font-size: 8pt; color: #333333; }
      /* The item's particulars run on as one paragraph, so that the row stays short. */
      table.grid td .detail > div { display: inline; }
      table.grid td .detail > div + div::before { content: " · "; color: #999999; }
      table.lines { table-layout: fixed; }
      table.lines .pos { width: 8mm; }
      table.lines .quantity { width: 20mm; }
      table.lines .price { width: 22mm; }
      table.lines .vat { width: 22mm; }
      table.lines .net { width: 22mm; }
      table.lines th { white-space: normal; }
      table.lines th.num, table.lines td.num { white-space: normal; }
      table.lines td.price .detail { display: block; }
      table.grid .detail .label { color: #555555; }
      table.totals { margin: 2mm 0 0 auto; min-width: 90mm; }
      table.totals td { padding: 0.6mm 0 0.6mm 4mm; }
      table.totals td.label { padding-left: 0; }
      table.totals td.num { text-align: right; white-space: nowrap; }
      table.totals tr.payable td {
        font-weight: bold; color: #1d1d1f; border-top: 0.8pt solid #1d1d1f;
        border-bottom: 2pt double #1d1d1f;
      }
      .section { break-inside: avoid; page-break-inside: avoid; }
      ul.documents { margin: 0; padding-left: 5mm; }
      ul.documents li { margin-bottom: 1mm; overflow-wrap: break-word; }
      .note { margin-bottom: 2mm; }
      @media print {
        html, body { background: none; }
      }
    </style>
  </xsl:template>

</xsl:stylesheet>
