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

  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>
  <xsl:variable name="digits" select="'0123456789'"/>
  <!-- What an IBAN or a BIC may hold and be shown as written: letters A to Z (small ones too,
       which a bank reads as capitals), digits 0 to 9, and ASCII marks and spaces, which
       nobody takes for a letter or a digit. -->
  <xsl:variable name="plain"
                select="concat($upper, $lower, $digits, ' !#$%&amp;()*+,-./:;&lt;=&gt;?@[\]^_`{|}~&#9;&#10;&#13;',
                               &quot;'&quot;, '&quot;')"/>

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
                               '|mm.vat=The VAT breakdown adds up to {1}, but the invoice gives {2} as the VAT total.',
                               '|mm.rate={1} VAT ({2}) on {3} makes {4}, but the invoice gives {5} in its VAT breakdown.',
                               '|agreeVat=The VAT breakdown adds up to the VAT total, and the VAT of each rate is its taxable amount times the rate.',
                               '|hidden.iban=The IBAN of this invoice contains hidden or look-alike characters; do not pay before checking it with the supplier.',
                               '|hidden.account=The account number of this invoice contains hidden or look-alike characters; do not pay before checking it with the supplier.',
                               '|hidden.bic=The BIC of this invoice contains hidden or look-alike characters; do not pay before checking it with the supplier.',
                               '|hidden.accountName=The account name of this invoice contains hidden characters; do not pay before checking it with the supplier.',
                               '|hidden.amounts=The amounts of this invoice contain hidden characters; do not pay before checking them with the supplier.',
                               '|hidden.number=The number of this invoice contains hidden characters; do not pay before checking it with the supplier.',
                               '|iban.marks=The IBAN &quot;{1}&quot; is not a valid IBAN (it holds marks other than letters and digits); do not pay before checking it with the supplier.',
                               '|iban.form=The IBAN &quot;{1}&quot; is not a valid IBAN (it does not begin with a country code and two check digits); do not pay before checking it with the supplier.',
                               '|iban.country=The IBAN &quot;{1}&quot; is not a valid IBAN (there are no IBANs with the country code {2}); do not pay before checking it with the supplier.',
                               '|iban.length=The IBAN &quot;{1}&quot; is not a valid IBAN (an IBAN for {2} has {3} characters, this one has {4}); do not pay before checking it with the supplier.',
                               '|iban.digits=The IBAN &quot;{1}&quot; is not a valid IBAN (its check digits do not match); do not pay before checking it with the supplier.',
                               '|accounts=This invoice names more than one account to pay to; do not pay before checking with the supplier which one is right.',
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
                               '|mm.vat=Die Aufschlüsselung der Umsatzsteuer ergibt zusammen {1}, die Rechnung nennt als Umsatzsteuer gesamt aber {2}.',
                               '|mm.rate={1} Umsatzsteuer ({2}) auf {3} ergibt {4}, die Rechnung nennt in der Aufschlüsselung aber {5}.',
                               '|agreeVat=Die Aufschlüsselung ergibt die Umsatzsteuer gesamt, und jeder Steuerbetrag ist Bemessungsgrundlage mal Steuersatz.',
                               '|hidden.iban=Die IBAN dieser Rechnung enthält unsichtbare oder verwechselbare Zeichen; Zahlung erst nach Rückfrage beim Lieferanten freigeben.',
                               '|hidden.account=Die Kontonummer dieser Rechnung enthält unsichtbare oder verwechselbare Zeichen; Zahlung erst nach Rückfrage beim Lieferanten freigeben.',
                               '|hidden.bic=Die BIC dieser Rechnung enthält unsichtbare oder verwechselbare Zeichen; Zahlung erst nach Rückfrage beim Lieferanten freigeben.',
                               '|hidden.accountName=Der Name des Kontoinhabers enthält unsichtbare Zeichen; Zahlung erst nach Rückfrage beim Lieferanten freigeben.',
                               '|hidden.amounts=Die Beträge dieser Rechnung enthalten unsichtbare Zeichen; Zahlung erst nach Rückfrage beim Lieferanten freigeben.',
                               '|hidden.number=Die Rechnungsnummer enthält unsichtbare Zeichen; Zahlung erst nach Rückfrage beim Lieferanten freigeben.',
                               '|iban.marks=Die IBAN „{1}“ ist ungültig (sie enthält andere Zeichen als Buchstaben und Ziffern); Zahlung erst nach Rückfrage beim Lieferanten freigeben.',
                               '|iban.form=Die IBAN „{1}“ ist ungültig (sie beginnt nicht mit Länderkennzeichen und Prüfziffern); Zahlung erst nach Rückfrage beim Lieferanten freigeben.',
                               '|iban.country=Die IBAN „{1}“ ist ungültig (für das Länderkennzeichen {2} gibt es keine IBAN); Zahlung erst nach Rückfrage beim Lieferanten freigeben.',
                               '|iban.length=Die IBAN „{1}“ ist ungültig (eine IBAN aus {2} hat {3} Stellen, diese hat {4}); Zahlung erst nach Rückfrage beim Lieferanten freigeben.',
                               '|iban.digits=Die IBAN „{1}“ ist ungültig (die Prüfziffern stimmen nicht); Zahlung erst nach Rückfrage beim Lieferanten freigeben.',
                               '|accounts=Diese Rechnung nennt mehrere Empfängerkonten; Zahlung erst freigeben, wenn der Lieferant bestätigt hat, welches gilt.',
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
       six when the file gives them; the text as written, hidden characters shown, when it is
       not a number. -->
  <xsl:template name="number">
    <xsl:param name="value"/>
    <xsl:param name="decimals" select="2"/>
    <xsl:variable name="text" select="normalize-space($value)"/>
    <xsl:choose>
      <xsl:when test="string(number($text)) = 'NaN'">
        <xsl:call-template name="visible"><xsl:with-param name="value" select="$text"/></xsl:call-template>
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

  <!-- An IBAN in groups of four; any other account as written, and one with characters an
       IBAN cannot hold (but ASCII marks) with those shown as code points. -->
  <xsl:template name="account">
    <xsl:param name="value"/>
    <xsl:variable name="text" select="normalize-space($value)"/>
    <xsl:variable name="bare" select="translate($text, ' ', '')"/>
    <xsl:choose>
      <xsl:when test="translate($text, $plain, '') != ''">
        <xsl:call-template name="visible">
          <xsl:with-param name="value" select="$text"/>
          <xsl:with-param name="strict" select="true()"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="string-length($bare) >= 15 and string-length($bare) &lt;= 34
                      and translate(substring($bare, 1, 2), $upper, '') = ''
                      and translate(substring($bare, 3, 2), $digits, '') = ''
                      and translate($bare, concat($upper, $digits), '') = ''">
        <xsl:call-template name="fours">
          <xsl:with-param name="text" select="$bare"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$text"/>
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

  <!-- The value as written with each hidden character shown as its code point ("⟨U+202E⟩"),
       and with strict each character an IBAN or a BIC cannot hold but ASCII marks, so that
       a look-alike letter ("А" of the Cyrillic alphabet for "A") shows as what it is. None of
       them reaches the page itself: a right-to-left override would turn the digits after it
       round. A long value is cut in halves, each done alike, so that the calls nest about as
       deep as the logarithm of its length and each character is looked at once. -->
  <xsl:template name="visible">
    <xsl:param name="value"/>
    <xsl:param name="strict" select="false()"/>
    <xsl:choose>
      <xsl:when test="string-length($value) > 64">
        <xsl:variable name="half" select="floor(string-length($value) div 2)"/>
        <xsl:call-template name="visible">
          <xsl:with-param name="value" select="substring($value, 1, $half)"/>
          <xsl:with-param name="strict" select="$strict"/>
        </xsl:call-template>
        <xsl:call-template name="visible">
          <xsl:with-param name="value" select="substring($value, $half + 1)"/>
          <xsl:with-param name="strict" select="$strict"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="$strict and translate($value, $plain, '') != ''
                      or not($strict) and translate($value, $hidden, '') != $value">
        <xsl:call-template name="visibleCharacters">
          <xsl:with-param name="value" select="$value"/>
          <xsl:with-param name="strict" select="$strict"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$value"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- What visible does, a character at a time, for 64 at most. -->
  <xsl:template name="visibleCharacters">
    <xsl:param name="value"/>
    <xsl:param name="strict"/>
    <xsl:if test="$value != ''">
      <xsl:variable name="char" select="substring($value, 1, 1)"/>
      <xsl:choose>
        <xsl:when test="$strict and not(contains($plain, $char)) or not($strict) and contains($hidden, $char)">
          <xsl:variable name="codePoint">
            <xsl:call-template name="codePoint"><xsl:with-param name="char" select="$char"/></xsl:call-template>
          </xsl:variable>
          <xsl:text>⟨U+</xsl:text>
          <xsl:choose>
            <xsl:when test="$codePoint = ''">?</xsl:when>
            <xsl:otherwise>
              <xsl:call-template name="hex"><xsl:with-param name="n" select="number($codePoint)"/></xsl:call-template>
            </xsl:otherwise>
          </xsl:choose>
          <xsl:text>⟩</xsl:text>
        </xsl:when>
        <xsl:otherwise>
          <xsl:value-of select="$char"/>
        </xsl:otherwise>
      </xsl:choose>
      <xsl:call-template name="visibleCharacters">
        <xsl:with-param name="value" select="substring($value, 2)"/>
        <xsl:with-param name="strict" select="$strict"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The code point of a character of $codePoints, or nothing: its place found once, its
       block by halves of $codePointBlocks, since a value may hold thousands of them. -->
  <xsl:template name="codePoint">
    <xsl:param name="char"/>
    <xsl:if test="contains($codePoints, $char)">
      <xsl:call-template name="codePointAt">
        <xsl:with-param name="place" select="string-length(substring-before($codePoints, $char)) + 1"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The code point at a place of $codePoints: the last block of low to high (counted from 0,
       high excluded) that begins at or before it. -->
  <xsl:template name="codePointAt">
    <xsl:param name="place"/>
    <xsl:param name="low" select="0"/>
    <xsl:param name="high" select="string-length($codePointBlocks) div 12"/>
    <xsl:variable name="middle" select="floor(($low + $high) div 2)"/>
    <xsl:choose>
      <xsl:when test="$high - $low &lt;= 1">
        <xsl:value-of select="number(substring($codePointBlocks, 12 * $low + 7, 6)) + $place
                              - number(substring($codePointBlocks, 12 * $low + 1, 6))"/>
      </xsl:when>
      <xsl:when test="number(substring($codePointBlocks, 12 * $middle + 1, 6)) &lt;= $place">
        <xsl:call-template name="codePointAt">
          <xsl:with-param name="place" select="$place"/>
          <xsl:with-param name="low" select="$middle"/>
          <xsl:with-param name="high" select="$high"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="codePointAt">
          <xsl:with-param name="place" select="$place"/>
          <xsl:with-param name="low" select="$low"/>
          <xsl:with-param name="high" select="$middle"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A number in hexadecimal, at least four digits. -->
  <xsl:template name="hex">
    <xsl:param name="n"/>
    <xsl:param name="width" select="4"/>
    <xsl:if test="$n >= 16 or $width > 1">
      <xsl:call-template name="hex">
        <xsl:with-param name="n" select="floor($n div 16)"/>
        <xsl:with-param name="width" select="$width - 1"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:value-of select="substring('0123456789ABCDEF', $n mod 16 + 1, 1)"/>
  </xsl:template>

  <!-- A sentence when an IBAN breaks the IBAN rule: two letters of a country, two check
       digits, the country's length, and the check digits (the number rearranged, letters as
       10 to 35, leaves 1 divided by 97). One with characters an IBAN cannot hold is warned of
       as such instead. -->
  <xsl:template name="ibanWarning">
    <xsl:param name="value"/>
    <xsl:variable name="text" select="normalize-space($value)"/>
    <xsl:variable name="bare" select="translate($text, concat($lower, ' '), $upper)"/>
    <xsl:variable name="country" select="substring($bare, 1, 2)"/>
    <xsl:variable name="length"
                  select="substring-before(substring-after($ibanLengths, concat('|', $country)), '|')"/>
    <xsl:variable name="problem">
      <xsl:choose>
        <xsl:when test="translate($text, $plain, '') != ''"/>
        <xsl:when test="translate($bare, concat($upper, $digits), '') != ''">marks</xsl:when>
        <xsl:when test="string-length($bare) &lt; 5 or translate($country, $upper, '') != ''
                        or translate(substring($bare, 3, 2), $digits, '') != ''">form</xsl:when>
        <xsl:when test="$length = ''">country</xsl:when>
        <xsl:when test="string-length($bare) != number($length)">length</xsl:when>
        <xsl:otherwise>
          <xsl:variable name="number">
            <xsl:call-template name="ibanDigits">
              <xsl:with-param name="text" select="concat(substring($bare, 5), substring($bare, 1, 4))"/>
            </xsl:call-template>
          </xsl:variable>
          <xsl:variable name="rest">
            <xsl:call-template name="mod97"><xsl:with-param name="digits" select="$number"/></xsl:call-template>
          </xsl:variable>
          <xsl:if test="number($rest) != 1">digits</xsl:if>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:if test="$problem != ''">
      <p class="warning">
        <xsl:call-template name="fill">
          <xsl:with-param name="text">
            <xsl:call-template name="word"><xsl:with-param name="key" select="concat('iban.', $problem)"/></xsl:call-template>
          </xsl:with-param>
          <xsl:with-param name="a1">
            <xsl:call-template name="account"><xsl:with-param name="value" select="$text"/></xsl:call-template>
          </xsl:with-param>
          <xsl:with-param name="a2" select="$country"/>
          <xsl:with-param name="a3" select="$length"/>
          <xsl:with-param name="a4" select="string-length($bare)"/>
        </xsl:call-template>
      </p>
    </xsl:if>
  </xsl:template>

  <!-- The digits of an IBAN's letters and digits: A is 10, Z is 35. -->
  <xsl:template name="ibanDigits">
    <xsl:param name="text"/>
    <xsl:if test="$text != ''">
      <xsl:variable name="char" select="substring($text, 1, 1)"/>
      <xsl:choose>
        <xsl:when test="contains($digits, $char)"><xsl:value-of select="$char"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="string-length(substring-before($upper, $char)) + 10"/></xsl:otherwise>
      </xsl:choose>
      <xsl:call-template name="ibanDigits">
        <xsl:with-param name="text" select="substring($text, 2)"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- A long number of digits modulo 97, seven digits at a time after the rest so far: nine
       digits at most, well within the exact digits of number(). -->
  <xsl:template name="mod97">
    <xsl:param name="digits"/>
    <xsl:param name="rest" select="0"/>
    <xsl:choose>
      <xsl:when test="$digits = ''"><xsl:value-of select="$rest"/></xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="mod97">
          <xsl:with-param name="digits" select="substring($digits, 8)"/>
          <xsl:with-param name="rest" select="number(concat($rest, substring($digits, 1, 7))) mod 97"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The warnings about what money follows, above everything else: hidden or look-alike
       characters in the account, the BIC, the account name, the amounts or the number, an IBAN
       that breaks the IBAN rule, and more than one account to pay to. ibans are the accounts
       shown as IBANs, checkedIbans those of them the IBAN rule applies to, accountIds other
       account numbers, payeeAccounts one identifier of each account to pay to. -->
  <xsl:template name="warnings">
    <xsl:param name="ibans"/>
    <xsl:param name="checkedIbans"/>
    <xsl:param name="accountIds"/>
    <xsl:param name="payeeAccounts"/>
    <xsl:param name="bics"/>
    <xsl:param name="accountNames"/>
    <xsl:param name="amounts"/>
    <xsl:param name="number"/>
    <xsl:variable name="checked" select="$checkedIbans[normalize-space(.) != '']"/>
    <xsl:variable name="payees" select="$payeeAccounts[normalize-space(.) != '']"/>
    <xsl:variable name="found">
      <xsl:if test="$ibans[translate(., $plain, '') != '']">
        <p class="warning"><xsl:call-template name="word"><xsl:with-param name="key" select="'hidden.iban'"/></xsl:call-template></p>
      </xsl:if>
      <xsl:if test="$accountIds[translate(., $plain, '') != '']">
        <p class="warning"><xsl:call-template name="word"><xsl:with-param name="key" select="'hidden.account'"/></xsl:call-template></p>
      </xsl:if>
      <xsl:if test="$bics[translate(., $plain, '') != '']">
        <p class="warning"><xsl:call-template name="word"><xsl:with-param name="key" select="'hidden.bic'"/></xsl:call-template></p>
      </xsl:if>
      <xsl:if test="$accountNames[translate(., $hidden, '') != string(.)]">
        <p class="warning"><xsl:call-template name="word"><xsl:with-param name="key" select="'hidden.accountName'"/></xsl:call-template></p>
      </xsl:if>
      <xsl:if test="$amounts[translate(., $hidden, '') != string(.)]">
        <p class="warning"><xsl:call-template name="word"><xsl:with-param name="key" select="'hidden.amounts'"/></xsl:call-template></p>
      </xsl:if>
      <xsl:if test="$number[translate(., $hidden, '') != string(.)]">
        <p class="warning"><xsl:call-template name="word"><xsl:with-param name="key" select="'hidden.number'"/></xsl:call-template></p>
      </xsl:if>
      <!-- Each IBAN once, however often the invoice names it. -->
      <xsl:for-each select="$checked">
        <xsl:variable name="at" select="position()"/>
        <xsl:if test="not($checked[position() &lt; $at][translate(normalize-space(.), concat($lower, ' '), $upper)
                                                         = translate(normalize-space(current()), concat($lower, ' '), $upper)])">
          <xsl:call-template name="ibanWarning"><xsl:with-param name="value" select="."/></xsl:call-template>
        </xsl:if>
      </xsl:for-each>
      <xsl:if test="$payees[translate(normalize-space(.), concat($lower, ' '), $upper)
                            != translate(normalize-space($payees[1]), concat($lower, ' '), $upper)]">
        <p class="warning"><xsl:call-template name="word"><xsl:with-param name="key" select="'accounts'"/></xsl:call-template></p>
      </xsl:if>
    </xsl:variable>
    <xsl:if test="string($found) != ''">
      <div class="warnings"><xsl:copy-of select="$found"/></div>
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
        <xsl:text>"</xsl:text>
        <xsl:call-template name="visible"><xsl:with-param name="value" select="normalize-space($value)"/></xsl:call-template>
        <xsl:text>" (</xsl:text>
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
       rounding); a sum the file does not state is not checked. vat is the VAT total in the
       invoice's currency; vatRows are the rows of the VAT breakdown, each checked by the
       syntax's template of mode "vatRate", and vatRowsAddUp is their VAT added up. -->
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
    <xsl:param name="vatRows" select="/.."/>
    <xsl:param name="vatRowsAddUp" select="0"/>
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
    <xsl:variable name="vatWrong"
                  select="$vatRows and normalize-space($vat) != ''
                          and not(round(number($vatRowsAddUp) * 100) = round(number($vat) * 100))"/>
    <xsl:variable name="mismatches">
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
      <xsl:apply-templates select="$vatRows" mode="vatRate"/>
      <xsl:if test="$vatWrong">
        <p class="mismatch">
          <xsl:call-template name="fill">
            <xsl:with-param name="text">
              <xsl:call-template name="word"><xsl:with-param name="key" select="'mm.vat'"/></xsl:call-template>
            </xsl:with-param>
            <xsl:with-param name="a1">
              <xsl:call-template name="cents">
                <xsl:with-param name="value" select="$vatRowsAddUp"/>
                <xsl:with-param name="currency" select="$currency"/>
              </xsl:call-template>
            </xsl:with-param>
            <xsl:with-param name="a2">
              <xsl:call-template name="stated">
                <xsl:with-param name="value" select="$vat"/>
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
    </xsl:variable>
    <div class="check">
      <xsl:choose>
        <xsl:when test="string($mismatches) != ''">
          <xsl:copy-of select="$mismatches"/>
        </xsl:when>
        <xsl:otherwise>
          <p class="agree">
            <xsl:call-template name="word"><xsl:with-param name="key" select="'agree'"/></xsl:call-template>
          </p>
          <xsl:if test="$vatRows and normalize-space($vat) != ''">
            <p class="agree">
              <xsl:call-template name="word"><xsl:with-param name="key" select="'agreeVat'"/></xsl:call-template>
            </p>
          </xsl:if>
        </xsl:otherwise>
      </xsl:choose>
      <p class="scope">
        <xsl:call-template name="word"><xsl:with-param name="key" select="'notFull'"/></xsl:call-template>
      </p>
    </div>
  </xsl:template>

  <!-- A row of the VAT breakdown: its VAT is its taxable amount times its rate, rounded half
       away from zero to the cent (computed in cents, with a hair added so that a product such
       as 500.49999999999994 of binary fractions still counts as half a cent), give or take the
       cent that rounding line by line may leave. A missing rate is 0 %; a row with a figure that
       is no number is left to the sums above. -->
  <xsl:template name="rateCheck">
    <xsl:param name="base"/>
    <xsl:param name="rate"/>
    <xsl:param name="vat"/>
    <xsl:param name="category"/>
    <xsl:param name="currency"/>
    <xsl:variable name="n.rate" select="number(concat(normalize-space($rate), substring('0', 1, number(normalize-space($rate) = ''))))"/>
    <xsl:variable name="product" select="number($base) * $n.rate"/>
    <xsl:variable name="sign" select="1 - 2 * ($product &lt; 0)"/>
    <xsl:variable name="made" select="$sign * floor($product * $sign + 0.5 + 0.000001)"/>
    <xsl:variable name="given" select="round(number($vat) * 100)"/>
    <xsl:if test="string($product) != 'NaN' and string($given) != 'NaN'
                  and ($given - $made > 1 or $made - $given > 1)">
      <p class="mismatch">
        <xsl:call-template name="fill">
          <xsl:with-param name="text">
            <xsl:call-template name="word"><xsl:with-param name="key" select="'mm.rate'"/></xsl:call-template>
          </xsl:with-param>
          <xsl:with-param name="a1">
            <xsl:call-template name="percent"><xsl:with-param name="value" select="$n.rate"/></xsl:call-template>
          </xsl:with-param>
          <xsl:with-param name="a2">
            <xsl:call-template name="vatCategory"><xsl:with-param name="code" select="$category"/></xsl:call-template>
          </xsl:with-param>
          <xsl:with-param name="a3">
            <xsl:call-template name="stated">
              <xsl:with-param name="value" select="$base"/>
              <xsl:with-param name="currency" select="$currency"/>
            </xsl:call-template>
          </xsl:with-param>
          <xsl:with-param name="a4">
            <xsl:call-template name="cents">
              <xsl:with-param name="value" select="$made div 100"/>
              <xsl:with-param name="currency" select="$currency"/>
            </xsl:call-template>
          </xsl:with-param>
          <xsl:with-param name="a5">
            <xsl:call-template name="stated">
              <xsl:with-param name="value" select="$vat"/>
              <xsl:with-param name="currency" select="$currency"/>
            </xsl:call-template>
          </xsl:with-param>
        </xsl:call-template>
      </p>
    </xsl:if>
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
      <xsl:call-template name="visible"><xsl:with-param name="value" select="normalize-space($number)"/></xsl:call-template>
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
      <xsl:text> </xsl:text>
      <xsl:call-template name="visible"><xsl:with-param name="value" select="normalize-space($number)"/></xsl:call-template>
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
      .warnings { margin: 3mm 0; padding: 2mm 3mm; border: 1.5pt solid #b00020; }
      .warnings p { color: #b00020; font-weight: bold; overflow-wrap: anywhere; }
      .warnings p:last-child { margin-bottom: 0; }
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

  <!-- The characters that show nothing, or nothing of their own, and that no value money
       follows needs (translate() has no classes, so they are listed): the format characters
       U+00AD, U+0600-U+0605, U+061C, U+06DD, U+070F, U+0890-U+0891, U+08E2, U+180E,
       U+200B-U+200F (zero width space, non-joiner and joiner, left-to-right and right-to-left
       marks), U+202A-U+202E (embeddings and overrides), U+2060-U+2064 (word joiner, invisible
       operators), U+2066-U+206F (isolates and their end, deprecated format characters),
       U+FEFF (byte order mark), U+FFF9-U+FFFB, U+110BD, U+110CD, U+13430-U+1343F,
       U+1BCA0-U+1BCA3, U+1D173-U+1D17A, U+E0001 and U+E0020-U+E007F (tags); and, though not
       format characters, as blank: U+034F (combining grapheme joiner), the Hangul fillers
       U+115F, U+1160, U+3164 and U+FFA0, U+17B4-U+17B5, the Mongolian variation selectors
       U+180B-U+180D and U+180F, and the variation selectors U+FE00-U+FE0F and
       U+E0100-U+E01EF. -->
  <xsl:variable name="hidden"
                select="concat('&#xAD;&#x34F;&#x600;&#x601;&#x602;&#x603;&#x604;&#x605;&#x61C;&#x6DD;&#x70F;&#x890;&#x891;',
                               '&#x8E2;&#x115F;&#x1160;&#x17B4;&#x17B5;&#x180B;&#x180C;&#x180D;&#x180E;&#x180F;&#x200B;&#x200C;',
                               '&#x200D;&#x200E;&#x200F;&#x202A;&#x202B;&#x202C;&#x202D;&#x202E;&#x2060;&#x2061;&#x2062;&#x2063;',
                               '&#x2064;&#x2066;&#x2067;&#x2068;&#x2069;&#x206A;&#x206B;&#x206C;&#x206D;&#x206E;&#x206F;&#x3164;',
                               '&#xFE00;&#xFE01;&#xFE02;&#xFE03;&#xFE04;&#xFE05;&#xFE06;&#xFE07;&#xFE08;&#xFE09;&#xFE0A;&#xFE0B;',
                               '&#xFE0C;&#xFE0D;&#xFE0E;&#xFE0F;&#xFEFF;&#xFFA0;&#xFFF9;&#xFFFA;&#xFFFB;&#x110BD;&#x110CD;',
                               '&#x13430;&#x13431;&#x13432;&#x13433;&#x13434;&#x13435;&#x13436;&#x13437;&#x13438;&#x13439;',
                               '&#x1343A;&#x1343B;&#x1343C;&#x1343D;&#x1343E;&#x1343F;&#x1BCA0;&#x1BCA1;&#x1BCA2;&#x1BCA3;',
                               '&#x1D173;&#x1D174;&#x1D175;&#x1D176;&#x1D177;&#x1D178;&#x1D179;&#x1D17A;&#xE0001;&#xE0020;',
                               '&#xE0021;&#xE0022;&#xE0023;&#xE0024;&#xE0025;&#xE0026;&#xE0027;&#xE0028;&#xE0029;&#xE002A;',
                               '&#xE002B;&#xE002C;&#xE002D;&#xE002E;&#xE002F;&#xE0030;&#xE0031;&#xE0032;&#xE0033;&#xE0034;',
                               '&#xE0035;&#xE0036;&#xE0037;&#xE0038;&#xE0039;&#xE003A;&#xE003B;&#xE003C;&#xE003D;&#xE003E;',
                               '&#xE003F;&#xE0040;&#xE0041;&#xE0042;&#xE0043;&#xE0044;&#xE0045;&#xE0046;&#xE0047;&#xE0048;',
                               '&#xE0049;&#xE004A;&#xE004B;&#xE004C;&#xE004D;&#xE004E;&#xE004F;&#xE0050;&#xE0051;&#xE0052;',
                               '&#xE0053;&#xE0054;&#xE0055;&#xE0056;&#xE0057;&#xE0058;&#xE0059;&#xE005A;&#xE005B;&#xE005C;',
                               '&#xE005D;&#xE005E;&#xE005F;&#xE0060;&#xE0061;&#xE0062;&#xE0063;&#xE0064;&#xE0065;&#xE0066;',
                               '&#xE0067;&#xE0068;&#xE0069;&#xE006A;&#xE006B;&#xE006C;&#xE006D;&#xE006E;&#xE006F;&#xE0070;',
                               '&#xE0071;&#xE0072;&#xE0073;&#xE0074;&#xE0075;&#xE0076;&#xE0077;&#xE0078;&#xE0079;&#xE007A;',
                               '&#xE007B;&#xE007C;&#xE007D;&#xE007E;&#xE007F;&#xE0100;&#xE0101;&#xE0102;&#xE0103;&#xE0104;',
                               '&#xE0105;&#xE0106;&#xE0107;&#xE0108;&#xE0109;&#xE010A;&#xE010B;&#xE010C;&#xE010D;&#xE010E;',
                               '&#xE010F;&#xE0110;&#xE0111;&#xE0112;&#xE0113;&#xE0114;&#xE0115;&#xE0116;&#xE0117;&#xE0118;',
                               '&#xE0119;&#xE011A;&#xE011B;&#xE011C;&#xE011D;&#xE011E;&#xE011F;&#xE0120;&#xE0121;&#xE0122;',
                               '&#xE0123;&#xE0124;&#xE0125;&#xE0126;&#xE0127;&#xE0128;&#xE0129;&#xE012A;&#xE012B;&#xE012C;',
                               '&#xE012D;&#xE012E;&#xE012F;&#xE0130;&#xE0131;&#xE0132;&#xE0133;&#xE0134;&#xE0135;&#xE0136;',
                               '&#xE0137;&#xE0138;&#xE0139;&#xE013A;&#xE013B;&#xE013C;&#xE013D;&#xE013E;&#xE013F;&#xE0140;',
                               '&#xE0141;&#xE0142;&#xE0143;&#xE0144;&#xE0145;&#xE0146;&#xE0147;&#xE0148;&#xE0149;&#xE014A;',
                               '&#xE014B;&#xE014C;&#xE014D;&#xE014E;&#xE014F;&#xE0150;&#xE0151;&#xE0152;&#xE0153;&#xE0154;',
                               '&#xE0155;&#xE0156;&#xE0157;&#xE0158;&#xE0159;&#xE015A;&#xE015B;&#xE015C;&#xE015D;&#xE015E;',
                               '&#xE015F;&#xE0160;&#xE0161;&#xE0162;&#xE0163;&#xE0164;&#xE0165;&#xE0166;&#xE0167;&#xE0168;',
                               '&#xE0169;&#xE016A;&#xE016B;&#xE016C;&#xE016D;&#xE016E;&#xE016F;&#xE0170;&#xE0171;&#xE0172;',
                               '&#xE0173;&#xE0174;&#xE0175;&#xE0176;&#xE0177;&#xE0178;&#xE0179;&#xE017A;&#xE017B;&#xE017C;',
                               '&#xE017D;&#xE017E;&#xE017F;&#xE0180;&#xE0181;&#xE0182;&#xE0183;&#xE0184;&#xE0185;&#xE0186;',
                               '&#xE0187;&#xE0188;&#xE0189;&#xE018A;&#xE018B;&#xE018C;&#xE018D;&#xE018E;&#xE018F;&#xE0190;',
                               '&#xE0191;&#xE0192;&#xE0193;&#xE0194;&#xE0195;&#xE0196;&#xE0197;&#xE0198;&#xE0199;&#xE019A;',
                               '&#xE019B;&#xE019C;&#xE019D;&#xE019E;&#xE019F;&#xE01A0;&#xE01A1;&#xE01A2;&#xE01A3;&#xE01A4;',
                               '&#xE01A5;&#xE01A6;&#xE01A7;&#xE01A8;&#xE01A9;&#xE01AA;&#xE01AB;&#xE01AC;&#xE01AD;&#xE01AE;',
                               '&#xE01AF;&#xE01B0;&#xE01B1;&#xE01B2;&#xE01B3;&#xE01B4;&#xE01B5;&#xE01B6;&#xE01B7;&#xE01B8;',
                               '&#xE01B9;&#xE01BA;&#xE01BB;&#xE01BC;&#xE01BD;&#xE01BE;&#xE01BF;&#xE01C0;&#xE01C1;&#xE01C2;',
                               '&#xE01C3;&#xE01C4;&#xE01C5;&#xE01C6;&#xE01C7;&#xE01C8;&#xE01C9;&#xE01CA;&#xE01CB;&#xE01CC;',
                               '&#xE01CD;&#xE01CE;&#xE01CF;&#xE01D0;&#xE01D1;&#xE01D2;&#xE01D3;&#xE01D4;&#xE01D5;&#xE01D6;',
                               '&#xE01D7;&#xE01D8;&#xE01D9;&#xE01DA;&#xE01DB;&#xE01DC;&#xE01DD;&#xE01DE;&#xE01DF;&#xE01E0;',
                               '&#xE01E1;&#xE01E2;&#xE01E3;&#xE01E4;&#xE01E5;&#xE01E6;&#xE01E7;&#xE01E8;&#xE01E9;&#xE01EA;',
                               '&#xE01EB;&#xE01EC;&#xE01ED;&#xE01EE;&#xE01EF;')"/>

  <!-- Code points for showing a character as "U+0410": the characters of blocks one after
       the other, and in $codePointBlocks twelve digits a block, its first character's place
       in $codePoints and its code point. The blocks hold every character above that a value
       may hide, first, so that looking one of them up reads little; then the scripts and
       forms whose letters and digits pass for A to Z and 0 to 9: U+0080-U+058F (Latin-1,
       Latin Extended, IPA, Greek, Cyrillic, Armenian), U+2000-U+24FF (spaces, super- and
       subscripts, letterlike forms, Roman numerals, enclosed letters and digits), the
       fullwidth forms, the mathematical letters and digits (U+1D400-U+1D7FF), the
       Arabic-Indic and N'Ko digits, Cherokee, Latin Extended Additional and Greek Extended with
       the phonetic letters (U+1D00-U+1FFF), Latin Extended-C and Coptic, the ideographic
       space, Lisu, Cyrillic Extended-B, Latin Extended-D and -E, the Latin ligatures and the
       enclosed and regional indicator letters (U+1F100-U+1F1FF). Any other character is shown
       as "U+?". -->
  <xsl:variable name="codePoints"
                select="concat('&#x2000;&#x2001;&#x2002;&#x2003;&#x2004;&#x2005;&#x2006;&#x2007;&#x2008;&#x2009;&#x200A;&#x200B;',
                               '&#x200C;&#x200D;&#x200E;&#x200F;‐‑‒–—―‖‗‘’‚‛“”„‟†‡•‣․‥…‧&#x2028;&#x2029;&#x202A;&#x202B;&#x202C;',
                               '&#x202D;&#x202E;&#x202F;‰‱′″‴‵‶‷‸‹›※‼‽‾‿⁀⁁⁂⁃⁄⁅⁆⁇⁈⁉⁊⁋⁌⁍⁎⁏⁐⁑⁒⁓⁔⁕⁖⁗⁘⁙⁚⁛⁜⁝⁞&#x205F;&#x2060;&#x2061;',
                               '&#x2062;&#x2063;&#x2064;&#x2065;&#x2066;&#x2067;&#x2068;&#x2069;&#x206A;&#x206B;&#x206C;&#x206D;',
                               '&#x206E;&#x206F;⁰ⁱ&#x2072;&#x2073;⁴⁵⁶⁷⁸⁹⁺⁻⁼⁽⁾ⁿ₀₁₂₃₄₅₆₇₈₉₊₋₌₍₎&#x208F;ₐₑₒₓₔₕₖₗₘₙₚₛₜ&#x209D;',
                               '&#x209E;&#x209F;₠₡₢₣₤₥₦₧₨₩₪₫€₭₮₯₰₱₲₳₴₵₶₷₸₹₺₻₼₽₾₿⃀&#x20C1;&#x20C2;&#x20C3;&#x20C4;&#x20C5;',
                               '&#x20C6;&#x20C7;&#x20C8;&#x20C9;&#x20CA;&#x20CB;&#x20CC;&#x20CD;&#x20CE;&#x20CF;&#x20D0;&#x20D1;',
                               '&#x20D2;&#x20D3;&#x20D4;&#x20D5;&#x20D6;&#x20D7;&#x20D8;&#x20D9;&#x20DA;&#x20DB;&#x20DC;&#x20DD;',
                               '&#x20DE;&#x20DF;&#x20E0;&#x20E1;&#x20E2;&#x20E3;&#x20E4;&#x20E5;&#x20E6;&#x20E7;&#x20E8;&#x20E9;',
                               '&#x20EA;&#x20EB;&#x20EC;&#x20ED;&#x20EE;&#x20EF;&#x20F0;&#x20F1;&#x20F2;&#x20F3;&#x20F4;&#x20F5;',
                               '&#x20F6;&#x20F7;&#x20F8;&#x20F9;&#x20FA;&#x20FB;&#x20FC;&#x20FD;&#x20FE;&#x20FF;℀℁ℂ℃℄℅℆ℇ℈℉ℊℋℌℍℎℏ',
                               'ℐℑℒℓ℔ℕ№℗℘ℙℚℛℜℝ℞℟℠℡™℣ℤ℥Ω℧ℨ℩KÅℬℭ℮ℯℰℱℲℳℴℵℶℷℸℹ℺℻ℼℽℾℿ⅀⅁⅂⅃⅄ⅅⅆⅇⅈⅉ⅊⅋⅌⅍ⅎ⅏⅐⅑⅒⅓⅔⅕⅖⅗⅘⅙⅚⅛⅜⅝⅞⅟ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫⅬⅭⅮⅯ',
                               'ⅰⅱⅲⅳⅴⅵⅶⅷⅸⅹⅺⅻⅼⅽⅾⅿↀↁↂↃↄↅↆↇↈ↉↊↋&#x218C;&#x218D;&#x218E;&#x218F;←↑→↓↔↕↖↗↘↙↚↛↜↝↞↟↠↡↢↣↤↥↦↧↨↩↪↫↬↭↮↯↰↱↲↳',
                               '↴↵↶↷↸↹↺↻↼↽↾↿⇀⇁⇂⇃⇄⇅⇆⇇⇈⇉⇊⇋⇌⇍⇎⇏⇐⇑⇒⇓⇔⇕⇖⇗⇘⇙⇚⇛⇜⇝⇞⇟⇠⇡⇢⇣⇤⇥⇦⇧⇨⇩⇪⇫⇬⇭⇮⇯⇰⇱⇲⇳⇴⇵⇶⇷⇸⇹⇺⇻⇼⇽⇾⇿∀∁∂∃∄∅∆∇∈∉∊∋∌∍∎∏∐∑−∓',
                               '∔∕∖∗∘∙√∛∜∝∞∟∠∡∢∣∤∥∦∧∨∩∪∫∬∭∮∯∰∱∲∳∴∵∶∷∸∹∺∻∼∽∾∿≀≁≂≃≄≅≆≇≈≉≊≋≌≍≎≏≐≑≒≓≔≕≖≗≘≙≚≛≜≝≞≟≠≡≢≣≤≥≦≧≨≩≪≫≬≭≮≯≰≱≲≳',
                               '≴≵≶≷≸≹≺≻≼≽≾≿⊀⊁⊂⊃⊄⊅⊆⊇⊈⊉⊊⊋⊌⊍⊎⊏⊐⊑⊒⊓⊔⊕⊖⊗⊘⊙⊚⊛⊜⊝⊞⊟⊠⊡⊢⊣⊤⊥⊦⊧⊨⊩⊪⊫⊬⊭⊮⊯⊰⊱⊲⊳⊴⊵⊶⊷⊸⊹⊺⊻⊼⊽⊾⊿⋀⋁⋂⋃⋄⋅⋆⋇⋈⋉⋊⋋⋌⋍⋎⋏⋐⋑⋒⋓',
                               '⋔⋕⋖⋗⋘⋙⋚⋛⋜⋝⋞⋟⋠⋡⋢⋣⋤⋥⋦⋧⋨⋩⋪⋫⋬⋭⋮⋯⋰⋱⋲⋳⋴⋵⋶⋷⋸⋹⋺⋻⋼⋽⋾⋿⌀⌁⌂⌃⌄⌅⌆⌇⌈⌉⌊⌋⌌⌍⌎⌏⌐⌑⌒⌓⌔⌕⌖⌗⌘⌙⌚⌛⌜⌝⌞⌟⌠⌡⌢⌣⌤⌥⌦⌧⌨〈〉⌫⌬⌭⌮⌯⌰⌱⌲⌳',
                               '⌴⌵⌶⌷⌸⌹⌺⌻⌼⌽⌾⌿⍀⍁⍂⍃⍄⍅⍆⍇⍈⍉⍊⍋⍌⍍⍎⍏⍐⍑⍒⍓⍔⍕⍖⍗⍘⍙⍚⍛⍜⍝⍞⍟⍠⍡⍢⍣⍤⍥⍦⍧⍨⍩⍪⍫⍬⍭⍮⍯⍰⍱⍲⍳⍴⍵⍶⍷⍸⍹⍺⍻⍼⍽⍾⍿⎀⎁⎂⎃⎄⎅⎆⎇⎈⎉⎊⎋⎌⎍⎎⎏⎐⎑⎒⎓',
                               '⎔⎕⎖⎗⎘⎙⎚⎛⎜⎝⎞⎟⎠⎡⎢⎣⎤⎥⎦⎧⎨⎩⎪⎫⎬⎭⎮⎯⎰⎱⎲⎳⎴⎵⎶⎷⎸⎹⎺⎻⎼⎽⎾⎿⏀⏁⏂⏃⏄⏅⏆⏇⏈⏉⏊⏋⏌⏍⏎⏏⏐⏑⏒⏓⏔⏕⏖⏗⏘⏙⏚⏛⏜⏝⏞⏟⏠⏡⏢⏣⏤⏥⏦⏧⏨⏩⏪⏫⏬⏭⏮⏯⏰⏱⏲⏳',
                               '⏴⏵⏶⏷⏸⏹⏺⏻⏼⏽⏾⏿␀␁␂␃␄␅␆␇␈␉␊␋␌␍␎␏␐␑␒␓␔␕␖␗␘␙␚␛␜␝␞␟␠␡␢␣␤␥␦&#x2427;&#x2428;&#x2429;&#x242A;&#x242B;',
                               '&#x242C;&#x242D;&#x242E;&#x242F;&#x2430;&#x2431;&#x2432;&#x2433;&#x2434;&#x2435;&#x2436;&#x2437;',
                               '&#x2438;&#x2439;&#x243A;&#x243B;&#x243C;&#x243D;&#x243E;&#x243F;⑀⑁⑂⑃⑄⑅⑆⑇⑈⑉⑊&#x244B;&#x244C;',
                               '&#x244D;&#x244E;&#x244F;&#x2450;&#x2451;&#x2452;&#x2453;&#x2454;&#x2455;&#x2456;&#x2457;&#x2458;',
                               '&#x2459;&#x245A;&#x245B;&#x245C;&#x245D;&#x245E;&#x245F;①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽⑾⑿⒀⒁⒂⒃⒄⒅⒆⒇',
                               '⒈⒉⒊⒋⒌⒍⒎⒏⒐⒑⒒⒓⒔⒕⒖⒗⒘⒙⒚⒛⒜⒝⒞⒟⒠⒡⒢⒣⒤⒥⒦⒧⒨⒩⒪⒫⒬⒭⒮⒯⒰⒱⒲⒳⒴⒵ⒶⒷⒸⒹⒺⒻⒼⒽⒾⒿⓀⓁⓂⓃⓄⓅⓆⓇⓈⓉⓊⓋⓌⓍⓎⓏⓐⓑⓒⓓⓔⓕⓖⓗⓘⓙⓚⓛⓜⓝⓞⓟⓠⓡⓢⓣⓤⓥⓦⓧ',
                               'ⓨⓩ⓪⓫⓬⓭⓮⓯⓰⓱⓲⓳⓴⓵⓶⓷⓸⓹⓺⓻⓼⓽⓾⓿&#xFE00;&#xFE01;&#xFE02;&#xFE03;&#xFE04;&#xFE05;&#xFE06;&#xFE07;&#xFE08;',
                               '&#xFE09;&#xFE0A;&#xFE0B;&#xFE0C;&#xFE0D;&#xFE0E;&#xFE0F;&#xFEFF;&#xFFF9;&#xFFFA;&#xFFFB;￼�',
                               '&#xE0000;&#xE0001;&#xE0002;&#xE0003;&#xE0004;&#xE0005;&#xE0006;&#xE0007;&#xE0008;&#xE0009;',
                               '&#xE000A;&#xE000B;&#xE000C;&#xE000D;&#xE000E;&#xE000F;&#xE0010;&#xE0011;&#xE0012;&#xE0013;',
                               '&#xE0014;&#xE0015;&#xE0016;&#xE0017;&#xE0018;&#xE0019;&#xE001A;&#xE001B;&#xE001C;&#xE001D;',
                               '&#xE001E;&#xE001F;&#xE0020;&#xE0021;&#xE0022;&#xE0023;&#xE0024;&#xE0025;&#xE0026;&#xE0027;',
                               '&#xE0028;&#xE0029;&#xE002A;&#xE002B;&#xE002C;&#xE002D;&#xE002E;&#xE002F;&#xE0030;&#xE0031;',
                               '&#xE0032;&#xE0033;&#xE0034;&#xE0035;&#xE0036;&#xE0037;&#xE0038;&#xE0039;&#xE003A;&#xE003B;',
                               '&#xE003C;&#xE003D;&#xE003E;&#xE003F;&#xE0040;&#xE0041;&#xE0042;&#xE0043;&#xE0044;&#xE0045;',
                               '&#xE0046;&#xE0047;&#xE0048;&#xE0049;&#xE004A;&#xE004B;&#xE004C;&#xE004D;&#xE004E;&#xE004F;',
                               '&#xE0050;&#xE0051;&#xE0052;&#xE0053;&#xE0054;&#xE0055;&#xE0056;&#xE0057;&#xE0058;&#xE0059;',
                               '&#xE005A;&#xE005B;&#xE005C;&#xE005D;&#xE005E;&#xE005F;&#xE0060;&#xE0061;&#xE0062;&#xE0063;',
                               '&#xE0064;&#xE0065;&#xE0066;&#xE0067;&#xE0068;&#xE0069;&#xE006A;&#xE006B;&#xE006C;&#xE006D;',
                               '&#xE006E;&#xE006F;&#xE0070;&#xE0071;&#xE0072;&#xE0073;&#xE0074;&#xE0075;&#xE0076;&#xE0077;',
                               '&#xE0078;&#xE0079;&#xE007A;&#xE007B;&#xE007C;&#xE007D;&#xE007E;&#xE007F;&#xE0100;&#xE0101;',
                               '&#xE0102;&#xE0103;&#xE0104;&#xE0105;&#xE0106;&#xE0107;&#xE0108;&#xE0109;&#xE010A;&#xE010B;',
                               '&#xE010C;&#xE010D;&#xE010E;&#xE010F;&#xE0110;&#xE0111;&#xE0112;&#xE0113;&#xE0114;&#xE0115;',
                               '&#xE0116;&#xE0117;&#xE0118;&#xE0119;&#xE011A;&#xE011B;&#xE011C;&#xE011D;&#xE011E;&#xE011F;',
                               '&#xE0120;&#xE0121;&#xE0122;&#xE0123;&#xE0124;&#xE0125;&#xE0126;&#xE0127;&#xE0128;&#xE0129;',
                               '&#xE012A;&#xE012B;&#xE012C;&#xE012D;&#xE012E;&#xE012F;&#xE0130;&#xE0131;&#xE0132;&#xE0133;',
                               '&#xE0134;&#xE0135;&#xE0136;&#xE0137;&#xE0138;&#xE0139;&#xE013A;&#xE013B;&#xE013C;&#xE013D;',
                               '&#xE013E;&#xE013F;&#xE0140;&#xE0141;&#xE0142;&#xE0143;&#xE0144;&#xE0145;&#xE0146;&#xE0147;',
                               '&#xE0148;&#xE0149;&#xE014A;&#xE014B;&#xE014C;&#xE014D;&#xE014E;&#xE014F;&#xE0150;&#xE0151;',
                               '&#xE0152;&#xE0153;&#xE0154;&#xE0155;&#xE0156;&#xE0157;&#xE0158;&#xE0159;&#xE015A;&#xE015B;',
                               '&#xE015C;&#xE015D;&#xE015E;&#xE015F;&#xE0160;&#xE0161;&#xE0162;&#xE0163;&#xE0164;&#xE0165;',
                               '&#xE0166;&#xE0167;&#xE0168;&#xE0169;&#xE016A;&#xE016B;&#xE016C;&#xE016D;&#xE016E;&#xE016F;',
                               '&#xE0170;&#xE0171;&#xE0172;&#xE0173;&#xE0174;&#xE0175;&#xE0176;&#xE0177;&#xE0178;&#xE0179;',
                               '&#xE017A;&#xE017B;&#xE017C;&#xE017D;&#xE017E;&#xE017F;&#xE0180;&#xE0181;&#xE0182;&#xE0183;',
                               '&#xE0184;&#xE0185;&#xE0186;&#xE0187;&#xE0188;&#xE0189;&#xE018A;&#xE018B;&#xE018C;&#xE018D;',
                               '&#xE018E;&#xE018F;&#xE0190;&#xE0191;&#xE0192;&#xE0193;&#xE0194;&#xE0195;&#xE0196;&#xE0197;',
                               '&#xE0198;&#xE0199;&#xE019A;&#xE019B;&#xE019C;&#xE019D;&#xE019E;&#xE019F;&#xE01A0;&#xE01A1;',
                               '&#xE01A2;&#xE01A3;&#xE01A4;&#xE01A5;&#xE01A6;&#xE01A7;&#xE01A8;&#xE01A9;&#xE01AA;&#xE01AB;',
                               '&#xE01AC;&#xE01AD;&#xE01AE;&#xE01AF;&#xE01B0;&#xE01B1;&#xE01B2;&#xE01B3;&#xE01B4;&#xE01B5;',
                               '&#xE01B6;&#xE01B7;&#xE01B8;&#xE01B9;&#xE01BA;&#xE01BB;&#xE01BC;&#xE01BD;&#xE01BE;&#xE01BF;',
                               '&#xE01C0;&#xE01C1;&#xE01C2;&#xE01C3;&#xE01C4;&#xE01C5;&#xE01C6;&#xE01C7;&#xE01C8;&#xE01C9;',
                               '&#xE01CA;&#xE01CB;&#xE01CC;&#xE01CD;&#xE01CE;&#xE01CF;&#xE01D0;&#xE01D1;&#xE01D2;&#xE01D3;',
                               '&#xE01D4;&#xE01D5;&#xE01D6;&#xE01D7;&#xE01D8;&#xE01D9;&#xE01DA;&#xE01DB;&#xE01DC;&#xE01DD;',
                               '&#xE01DE;&#xE01DF;&#xE01E0;&#xE01E1;&#xE01E2;&#xE01E3;&#xE01E4;&#xE01E5;&#xE01E6;&#xE01E7;',
                               '&#xE01E8;&#xE01E9;&#xE01EA;&#xE01EB;&#xE01EC;&#xE01ED;&#xE01EE;&#xE01EF;&#x80;&#x81;&#x82;&#x83;',
                               '&#x84;&#x85;&#x86;&#x87;&#x88;&#x89;&#x8A;&#x8B;&#x8C;&#x8D;&#x8E;&#x8F;&#x90;&#x91;&#x92;&#x93;',
                               '&#x94;&#x95;&#x96;&#x97;&#x98;&#x99;&#x9A;&#x9B;&#x9C;&#x9D;&#x9E;&#x9F;&#xA0;¡¢£¤¥¦§¨©ª«¬&#xAD;',
                               '®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿĀāĂăĄąĆćĈĉĊċČč',
                               'ĎďĐđĒēĔĕĖėĘęĚěĜĝĞğĠġĢģĤĥĦħĨĩĪīĬĭĮįİıĲĳĴĵĶķĸĹĺĻļĽľĿŀŁłŃńŅņŇňŉŊŋŌōŎŏŐőŒœŔŕŖŗŘřŚśŜŝŞşŠšŢţŤťŦŧŨũŪūŬŭ',
                               'ŮůŰűŲųŴŵŶŷŸŹźŻżŽžſƀƁƂƃƄƅƆƇƈƉƊƋƌƍƎƏƐƑƒƓƔƕƖƗƘƙƚƛƜƝƞƟƠơƢƣƤƥƦƧƨƩƪƫƬƭƮƯưƱƲƳƴƵƶƷƸƹƺƻƼƽƾƿǀǁǂǃǄǅǆǇǈǉǊǋǌǍ',
                               'ǎǏǐǑǒǓǔǕǖǗǘǙǚǛǜǝǞǟǠǡǢǣǤǥǦǧǨǩǪǫǬǭǮǯǰǱǲǳǴǵǶǷǸǹǺǻǼǽǾǿȀȁȂȃȄȅȆȇȈȉȊȋȌȍȎȏȐȑȒȓȔȕȖȗȘșȚțȜȝȞȟȠȡȢȣȤȥȦȧȨȩȪȫȬȭ',
                               'ȮȯȰȱȲȳȴȵȶȷȸȹȺȻȼȽȾȿɀɁɂɃɄɅɆɇɈɉɊɋɌɍɎɏɐɑɒɓɔɕɖɗɘəɚɛɜɝɞɟɠɡɢɣɤɥɦɧɨɩɪɫɬɭɮɯɰɱɲɳɴɵɶɷɸɹɺɻɼɽɾɿʀʁʂʃʄʅʆʇʈʉʊʋʌʍ',
                               'ʎʏʐʑʒʓʔʕʖʗʘʙʚʛʜʝʞʟʠʡʢʣʤʥʦʧʨʩʪʫʬʭʮʯʰʱʲʳʴʵʶʷʸʹʺʻʼʽʾʿˀˁ˂˃˄˅ˆˇˈˉˊˋˌˍˎˏːˑ˒˓˔˕˖˗˘˙˚˛˜˝˞˟ˠˡˢˣˤ˥˦˧˨˩˪˫ˬ˭',
                               'ˮ˯˰˱˲˳˴˵˶˷˸˹˺˻˼˽˾˿&#x300;&#x301;&#x302;&#x303;&#x304;&#x305;&#x306;&#x307;&#x308;&#x309;&#x30A;',
                               '&#x30B;&#x30C;&#x30D;&#x30E;&#x30F;&#x310;&#x311;&#x312;&#x313;&#x314;&#x315;&#x316;&#x317;',
                               '&#x318;&#x319;&#x31A;&#x31B;&#x31C;&#x31D;&#x31E;&#x31F;&#x320;&#x321;&#x322;&#x323;&#x324;',
                               '&#x325;&#x326;&#x327;&#x328;&#x329;&#x32A;&#x32B;&#x32C;&#x32D;&#x32E;&#x32F;&#x330;&#x331;',
                               '&#x332;&#x333;&#x334;&#x335;&#x336;&#x337;&#x338;&#x339;&#x33A;&#x33B;&#x33C;&#x33D;&#x33E;',
                               '&#x33F;&#x340;&#x341;&#x342;&#x343;&#x344;&#x345;&#x346;&#x347;&#x348;&#x349;&#x34A;&#x34B;',
                               '&#x34C;&#x34D;&#x34E;&#x34F;&#x350;&#x351;&#x352;&#x353;&#x354;&#x355;&#x356;&#x357;&#x358;',
                               '&#x359;&#x35A;&#x35B;&#x35C;&#x35D;&#x35E;&#x35F;&#x360;&#x361;&#x362;&#x363;&#x364;&#x365;',
                               '&#x366;&#x367;&#x368;&#x369;&#x36A;&#x36B;&#x36C;&#x36D;&#x36E;&#x36F;ͰͱͲͳʹ͵Ͷͷ&#x378;&#x379;ͺͻͼͽ',
                               ';Ϳ&#x380;&#x381;&#x382;&#x383;΄΅Ά·ΈΉΊ&#x38B;Ό&#x38D;ΎΏΐΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡ&#x3A2;ΣΤΥΦΧΨΩΪΫάέήίΰαβγ',
                               'δεζηθικλμνξοπρςστυφχψωϊϋόύώϏϐϑϒϓϔϕϖϗϘϙϚϛϜϝϞϟϠϡϢϣϤϥϦϧϨϩϪϫϬϭϮϯϰϱϲϳϴϵ϶ϷϸϹϺϻϼϽϾϿЀЁЂЃЄЅІЇЈЉЊЋЌЍЎЏАБВГ',
                               'ДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяѐёђѓєѕіїјљњћќѝўџѠѡѢѣѤѥѦѧѨѩѪѫѬѭѮѯѰѱѲѳ',
                               'ѴѵѶѷѸѹѺѻѼѽѾѿҀҁ҂&#x483;&#x484;&#x485;&#x486;&#x487;&#x488;&#x489;ҊҋҌҍҎҏҐґҒғҔҕҖҗҘҙҚқҜҝҞҟҠҡҢңҤҥҦҧҨҩ',
                               'ҪҫҬҭҮүҰұҲҳҴҵҶҷҸҹҺһҼҽҾҿӀӁӂӃӄӅӆӇӈӉӊӋӌӍӎӏӐӑӒӓӔӕӖӗӘәӚӛӜӝӞӟӠӡӢӣӤӥӦӧӨөӪӫӬӭӮӯӰӱӲӳӴӵӶӷӸӹӺӻӼӽӾӿԀԁԂԃԄԅԆԇԈԉ',
                               'ԊԋԌԍԎԏԐԑԒԓԔԕԖԗԘԙԚԛԜԝԞԟԠԡԢԣԤԥԦԧԨԩԪԫԬԭԮԯ&#x530;ԱԲԳԴԵԶԷԸԹԺԻԼԽԾԿՀՁՂՃՄՅՆՇՈՉՊՋՌՍՎՏՐՑՒՓՔՕՖ&#x557;',
                               '&#x558;ՙ՚՛՜՝՞՟ՠաբգդեզէըթժիլխծկհձղճմյնշոչպջռսվտրցւփքօֆևֈ։֊&#x58B;&#x58C;֍֎֏&#x600;&#x601;&#x602;',
                               '&#x603;&#x604;&#x605;&#x61C;&#x6DD;&#x70F;&#x890;&#x891;&#x8E2;&#x115F;&#x1160;&#x17B4;&#x17B5;',
                               '&#x180B;&#x180C;&#x180D;&#x180E;&#x180F;&#x3164;&#x110BD;&#x110CD;&#x13430;&#x13431;&#x13432;',
                               '&#x13433;&#x13434;&#x13435;&#x13436;&#x13437;&#x13438;&#x13439;&#x1343A;&#x1343B;&#x1343C;',
                               '&#x1343D;&#x1343E;&#x1343F;&#x1BCA0;&#x1BCA1;&#x1BCA2;&#x1BCA3;&#x1D173;&#x1D174;&#x1D175;',
                               '&#x1D176;&#x1D177;&#x1D178;&#x1D179;&#x1D17A;&#xFF00;！＂＃＄％＆＇（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠ＡＢＣＤＥＦＧＨＩＪＫ',
                               'ＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［＼］＾＿｀ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～｟｠｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋ',
                               'ﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ&#xFFA0;ﾡﾢﾣﾤﾥﾦﾧﾨﾩﾪﾫﾬﾭﾮﾯﾰﾱﾲﾳﾴﾵﾶﾷﾸﾹﾺﾻﾼﾽﾾ&#xFFBF;&#xFFC0;&#xFFC1;ￂￃￄￅￆￇ&#xFFC8;',
                               '&#xFFC9;ￊￋￌￍￎￏ&#xFFD0;&#xFFD1;ￒￓￔￕￖￗ&#xFFD8;&#xFFD9;ￚￛￜ&#xFFDD;&#xFFDE;&#xFFDF;￠￡￢￣￤￥￦&#xFFE7;￨￩',
                               '￪￫￬￭￮&#xFFEF;𝐀𝐁𝐂𝐃𝐄𝐅𝐆𝐇𝐈𝐉𝐊𝐋𝐌𝐍𝐎𝐏𝐐𝐑𝐒𝐓𝐔𝐕𝐖𝐗𝐘𝐙𝐚𝐛𝐜𝐝𝐞𝐟𝐠𝐡𝐢𝐣𝐤𝐥𝐦𝐧𝐨𝐩𝐪𝐫𝐬𝐭𝐮𝐯𝐰𝐱𝐲𝐳𝐴𝐵𝐶𝐷𝐸𝐹𝐺𝐻𝐼𝐽𝐾𝐿𝑀𝑁𝑂𝑃𝑄𝑅𝑆𝑇𝑈𝑉𝑊𝑋𝑌𝑍𝑎𝑏𝑐𝑑𝑒',
                               '𝑓𝑔&#x1D455;𝑖𝑗𝑘𝑙𝑚𝑛𝑜𝑝𝑞𝑟𝑠𝑡𝑢𝑣𝑤𝑥𝑦𝑧𝑨𝑩𝑪𝑫𝑬𝑭𝑮𝑯𝑰𝑱𝑲𝑳𝑴𝑵𝑶𝑷𝑸𝑹𝑺𝑻𝑼𝑽𝑾𝑿𝒀𝒁𝒂𝒃𝒄𝒅𝒆𝒇𝒈𝒉𝒊𝒋𝒌𝒍𝒎𝒏𝒐𝒑𝒒𝒓𝒔𝒕𝒖𝒗𝒘𝒙𝒚𝒛𝒜&#x1D49D;𝒞𝒟',
                               '&#x1D4A0;&#x1D4A1;𝒢&#x1D4A3;&#x1D4A4;𝒥𝒦&#x1D4A7;&#x1D4A8;𝒩𝒪𝒫𝒬&#x1D4AD;𝒮𝒯𝒰𝒱𝒲𝒳𝒴𝒵𝒶𝒷𝒸𝒹&#x1D4BA;𝒻',
                               '&#x1D4BC;𝒽𝒾𝒿𝓀𝓁𝓂𝓃&#x1D4C4;𝓅𝓆𝓇𝓈𝓉𝓊𝓋𝓌𝓍𝓎𝓏𝓐𝓑𝓒𝓓𝓔𝓕𝓖𝓗𝓘𝓙𝓚𝓛𝓜𝓝𝓞𝓟𝓠𝓡𝓢𝓣𝓤𝓥𝓦𝓧𝓨𝓩𝓪𝓫𝓬𝓭𝓮𝓯𝓰𝓱𝓲𝓳𝓴𝓵𝓶𝓷𝓸𝓹𝓺𝓻𝓼𝓽𝓾𝓿𝔀𝔁𝔂𝔃𝔄𝔅',
                               '&#x1D506;𝔇𝔈𝔉𝔊&#x1D50B;&#x1D50C;𝔍𝔎𝔏𝔐𝔑𝔒𝔓𝔔&#x1D515;𝔖𝔗𝔘𝔙𝔚𝔛𝔜&#x1D51D;𝔞𝔟𝔠𝔡𝔢𝔣𝔤𝔥𝔦𝔧𝔨𝔩𝔪𝔫𝔬𝔭𝔮𝔯𝔰𝔱𝔲𝔳𝔴𝔵𝔶𝔷𝔸𝔹',
                               '&#x1D53A;𝔻𝔼𝔽𝔾&#x1D53F;𝕀𝕁𝕂𝕃𝕄&#x1D545;𝕆&#x1D547;&#x1D548;&#x1D549;𝕊𝕋𝕌𝕍𝕎𝕏𝕐&#x1D551;𝕒𝕓𝕔𝕕𝕖𝕗𝕘𝕙𝕚𝕛𝕜𝕝𝕞𝕟𝕠𝕡',
                               '𝕢𝕣𝕤𝕥𝕦𝕧𝕨𝕩𝕪𝕫𝕬𝕭𝕮𝕯𝕰𝕱𝕲𝕳𝕴𝕵𝕶𝕷𝕸𝕹𝕺𝕻𝕼𝕽𝕾𝕿𝖀𝖁𝖂𝖃𝖄𝖅𝖆𝖇𝖈𝖉𝖊𝖋𝖌𝖍𝖎𝖏𝖐𝖑𝖒𝖓𝖔𝖕𝖖𝖗𝖘𝖙𝖚𝖛𝖜𝖝𝖞𝖟𝖠𝖡𝖢𝖣𝖤𝖥𝖦𝖧𝖨𝖩𝖪𝖫𝖬𝖭𝖮𝖯𝖰𝖱𝖲𝖳𝖴𝖵𝖶𝖷𝖸𝖹𝖺𝖻𝖼𝖽𝖾𝖿𝗀𝗁',
                               '𝗂𝗃𝗄𝗅𝗆𝗇𝗈𝗉𝗊𝗋𝗌𝗍𝗎𝗏𝗐𝗑𝗒𝗓𝗔𝗕𝗖𝗗𝗘𝗙𝗚𝗛𝗜𝗝𝗞𝗟𝗠𝗡𝗢𝗣𝗤𝗥𝗦𝗧𝗨𝗩𝗪𝗫𝗬𝗭𝗮𝗯𝗰𝗱𝗲𝗳𝗴𝗵𝗶𝗷𝗸𝗹𝗺𝗻𝗼𝗽𝗾𝗿𝘀𝘁𝘂𝘃𝘄𝘅𝘆𝘇𝘈𝘉𝘊𝘋𝘌𝘍𝘎𝘏𝘐𝘑𝘒𝘓𝘔𝘕𝘖𝘗𝘘𝘙𝘚𝘛𝘜𝘝𝘞𝘟𝘠𝘡',
                               '𝘢𝘣𝘤𝘥𝘦𝘧𝘨𝘩𝘪𝘫𝘬𝘭𝘮𝘯𝘰𝘱𝘲𝘳𝘴𝘵𝘶𝘷𝘸𝘹𝘺𝘻𝘼𝘽𝘾𝘿𝙀𝙁𝙂𝙃𝙄𝙅𝙆𝙇𝙈𝙉𝙊𝙋𝙌𝙍𝙎𝙏𝙐𝙑𝙒𝙓𝙔𝙕𝙖𝙗𝙘𝙙𝙚𝙛𝙜𝙝𝙞𝙟𝙠𝙡𝙢𝙣𝙤𝙥𝙦𝙧𝙨𝙩𝙪𝙫𝙬𝙭𝙮𝙯𝙰𝙱𝙲𝙳𝙴𝙵𝙶𝙷𝙸𝙹𝙺𝙻𝙼𝙽𝙾𝙿𝚀𝚁',
                               '𝚂𝚃𝚄𝚅𝚆𝚇𝚈𝚉𝚊𝚋𝚌𝚍𝚎𝚏𝚐𝚑𝚒𝚓𝚔𝚕𝚖𝚗𝚘𝚙𝚚𝚛𝚜𝚝𝚞𝚟𝚠𝚡𝚢𝚣𝚤𝚥&#x1D6A6;&#x1D6A7;𝚨𝚩𝚪𝚫𝚬𝚭𝚮𝚯𝚰𝚱𝚲𝚳𝚴𝚵𝚶𝚷𝚸𝚹𝚺𝚻𝚼𝚽𝚾𝚿𝛀𝛁𝛂𝛃𝛄𝛅𝛆𝛇𝛈𝛉𝛊𝛋𝛌𝛍𝛎𝛏𝛐𝛑',
                               '𝛒𝛓𝛔𝛕𝛖𝛗𝛘𝛙𝛚𝛛𝛜𝛝𝛞𝛟𝛠𝛡𝛢𝛣𝛤𝛥𝛦𝛧𝛨𝛩𝛪𝛫𝛬𝛭𝛮𝛯𝛰𝛱𝛲𝛳𝛴𝛵𝛶𝛷𝛸𝛹𝛺𝛻𝛼𝛽𝛾𝛿𝜀𝜁𝜂𝜃𝜄𝜅𝜆𝜇𝜈𝜉𝜊𝜋𝜌𝜍𝜎𝜏𝜐𝜑𝜒𝜓𝜔𝜕𝜖𝜗𝜘𝜙𝜚𝜛𝜜𝜝𝜞𝜟𝜠𝜡𝜢𝜣𝜤𝜥𝜦𝜧𝜨𝜩𝜪𝜫𝜬𝜭𝜮𝜯𝜰𝜱',
                               '𝜲𝜳𝜴𝜵𝜶𝜷𝜸𝜹𝜺𝜻𝜼𝜽𝜾𝜿𝝀𝝁𝝂𝝃𝝄𝝅𝝆𝝇𝝈𝝉𝝊𝝋𝝌𝝍𝝎𝝏𝝐𝝑𝝒𝝓𝝔𝝕𝝖𝝗𝝘𝝙𝝚𝝛𝝜𝝝𝝞𝝟𝝠𝝡𝝢𝝣𝝤𝝥𝝦𝝧𝝨𝝩𝝪𝝫𝝬𝝭𝝮𝝯𝝰𝝱𝝲𝝳𝝴𝝵𝝶𝝷𝝸𝝹𝝺𝝻𝝼𝝽𝝾𝝿𝞀𝞁𝞂𝞃𝞄𝞅𝞆𝞇𝞈𝞉𝞊𝞋𝞌𝞍𝞎𝞏𝞐𝞑',
                               '𝞒𝞓𝞔𝞕𝞖𝞗𝞘𝞙𝞚𝞛𝞜𝞝𝞞𝞟𝞠𝞡𝞢𝞣𝞤𝞥𝞦𝞧𝞨𝞩𝞪𝞫𝞬𝞭𝞮𝞯𝞰𝞱𝞲𝞳𝞴𝞵𝞶𝞷𝞸𝞹𝞺𝞻𝞼𝞽𝞾𝞿𝟀𝟁𝟂𝟃𝟄𝟅𝟆𝟇𝟈𝟉𝟊𝟋&#x1D7CC;&#x1D7CD;𝟎𝟏𝟐𝟑𝟒𝟓𝟔𝟕𝟖𝟗𝟘𝟙𝟚𝟛𝟜𝟝𝟞𝟟𝟠𝟡',
                               '𝟢𝟣𝟤𝟥𝟦𝟧𝟨𝟩𝟪𝟫𝟬𝟭𝟮𝟯𝟰𝟱𝟲𝟳𝟴𝟵𝟶𝟷𝟸𝟹𝟺𝟻𝟼𝟽𝟾𝟿&#x660;&#x661;&#x662;&#x663;&#x664;&#x665;&#x666;&#x667;&#x668;',
                               '&#x669;۰۱۲۳۴۵۶۷۸۹&#x7C0;&#x7C1;&#x7C2;&#x7C3;&#x7C4;&#x7C5;&#x7C6;&#x7C7;&#x7C8;&#x7C9;ᎠᎡᎢᎣᎤᎥᎦᎧᎨ',
                               'ᎩᎪᎫᎬᎭᎮᎯᎰᎱᎲᎳᎴᎵᎶᎷᎸᎹᎺᎻᎼᎽᎾᎿᏀᏁᏂᏃᏄᏅᏆᏇᏈᏉᏊᏋᏌᏍᏎᏏᏐᏑᏒᏓᏔᏕᏖᏗᏘᏙᏚᏛᏜᏝᏞᏟᏠᏡᏢᏣᏤᏥᏦᏧᏨᏩᏪᏫᏬᏭᏮᏯᏰᏱᏲᏳᏴᏵ&#x13F6;&#x13F7;ᏸᏹᏺ',
                               'ᏻᏼᏽ&#x13FE;&#x13FF;ᴀᴁᴂᴃᴄᴅᴆᴇᴈᴉᴊᴋᴌᴍᴎᴏᴐᴑᴒᴓᴔᴕᴖᴗᴘᴙᴚᴛᴜᴝᴞᴟᴠᴡᴢᴣᴤᴥᴦᴧᴨᴩᴪᴫᴬᴭᴮᴯᴰᴱᴲᴳᴴᴵᴶᴷᴸᴹᴺᴻᴼᴽᴾᴿᵀᵁᵂᵃᵄᵅᵆᵇᵈᵉᵊᵋᵌ',
                               'ᵍᵎᵏᵐᵑᵒᵓᵔᵕᵖᵗᵘᵙᵚᵛᵜᵝᵞᵟᵠᵡᵢᵣᵤᵥᵦᵧᵨᵩᵪᵫᵬᵭᵮᵯᵰᵱᵲᵳᵴᵵᵶᵷᵸᵹᵺᵻᵼᵽᵾᵿᶀᶁᶂᶃᶄᶅᶆᶇᶈᶉᶊᶋᶌᶍᶎᶏᶐᶑᶒᶓᶔᶕᶖᶗᶘᶙᶚᶛᶜᶝᶞᶟᶠᶡᶢᶣᶤᶥᶦᶧᶨᶩᶪᶫᶬ',
                               'ᶭᶮᶯᶰᶱᶲᶳᶴᶵᶶᶷᶸᶹᶺᶻᶼᶽᶾᶿ&#x1DC0;&#x1DC1;&#x1DC2;&#x1DC3;&#x1DC4;&#x1DC5;&#x1DC6;&#x1DC7;&#x1DC8;',
                               '&#x1DC9;&#x1DCA;&#x1DCB;&#x1DCC;&#x1DCD;&#x1DCE;&#x1DCF;&#x1DD0;&#x1DD1;&#x1DD2;&#x1DD3;&#x1DD4;',
                               '&#x1DD5;&#x1DD6;&#x1DD7;&#x1DD8;&#x1DD9;&#x1DDA;&#x1DDB;&#x1DDC;&#x1DDD;&#x1DDE;&#x1DDF;&#x1DE0;',
                               '&#x1DE1;&#x1DE2;&#x1DE3;&#x1DE4;&#x1DE5;&#x1DE6;&#x1DE7;&#x1DE8;&#x1DE9;&#x1DEA;&#x1DEB;&#x1DEC;',
                               '&#x1DED;&#x1DEE;&#x1DEF;&#x1DF0;&#x1DF1;&#x1DF2;&#x1DF3;&#x1DF4;&#x1DF5;&#x1DF6;&#x1DF7;&#x1DF8;',
                               '&#x1DF9;&#x1DFA;&#x1DFB;&#x1DFC;&#x1DFD;&#x1DFE;&#x1DFF;ḀḁḂḃḄḅḆḇḈḉḊḋḌḍḎḏḐḑḒḓḔḕḖḗḘḙḚḛḜḝḞḟḠḡḢḣḤḥḦḧ',
                               'ḨḩḪḫḬḭḮḯḰḱḲḳḴḵḶḷḸḹḺḻḼḽḾḿṀṁṂṃṄṅṆṇṈṉṊṋṌṍṎṏṐṑṒṓṔṕṖṗṘṙṚṛṜṝṞṟṠṡṢṣṤṥṦṧṨṩṪṫṬṭṮṯṰṱṲṳṴṵṶṷṸṹṺṻṼṽṾṿẀẁẂẃẄẅẆẇ',
                               'ẈẉẊẋẌẍẎẏẐẑẒẓẔẕẖẗẘẙẚẛẜẝẞẟẠạẢảẤấẦầẨẩẪẫẬậẮắẰằẲẳẴẵẶặẸẹẺẻẼẽẾếỀềỂểỄễỆệỈỉỊịỌọỎỏỐốỒồỔổỖỗỘộỚớỜờỞởỠỡỢợỤụỦủ',
                               'ỨứỪừỬửỮữỰựỲỳỴỵỶỷỸỹỺỻỼỽỾỿἀἁἂἃἄἅἆἇἈἉἊἋἌἍἎἏἐἑἒἓἔἕ&#x1F16;&#x1F17;ἘἙἚἛἜἝ&#x1F1E;&#x1F1F;ἠἡἢἣἤἥἦἧἨἩἪἫ',
                               'ἬἭἮἯἰἱἲἳἴἵἶἷἸἹἺἻἼἽἾἿὀὁὂὃὄὅ&#x1F46;&#x1F47;ὈὉὊὋὌὍ&#x1F4E;&#x1F4F;ὐὑὒὓὔὕὖὗ&#x1F58;Ὑ&#x1F5A;Ὓ',
                               '&#x1F5C;Ὕ&#x1F5E;ὟὠὡὢὣὤὥὦὧὨὩὪὫὬὭὮὯὰάὲέὴήὶίὸόὺύὼώ&#x1F7E;&#x1F7F;ᾀᾁᾂᾃᾄᾅᾆᾇᾈᾉᾊᾋᾌᾍᾎᾏᾐᾑᾒᾓᾔᾕᾖᾗᾘᾙᾚᾛᾜᾝᾞᾟ',
                               'ᾠᾡᾢᾣᾤᾥᾦᾧᾨᾩᾪᾫᾬᾭᾮᾯᾰᾱᾲᾳᾴ&#x1FB5;ᾶᾷᾸᾹᾺΆᾼ᾽ι᾿῀῁ῂῃῄ&#x1FC5;ῆῇῈΈῊΉῌ῍῎῏ῐῑῒΐ&#x1FD4;&#x1FD5;ῖῗῘῙῚΊ&#x1FDC;',
                               '῝῞῟ῠῡῢΰῤῥῦῧῨῩῪΎῬ῭΅`&#x1FF0;&#x1FF1;ῲῳῴ&#x1FF5;ῶῷῸΌῺΏῼ´῾&#x1FFF;ⱠⱡⱢⱣⱤⱥⱦⱧⱨⱩⱪⱫⱬⱭⱮⱯⱰⱱⱲⱳⱴⱵⱶⱷⱸⱹⱺⱻⱼⱽⱾⱿⲀ',
                               'ⲁⲂⲃⲄⲅⲆⲇⲈⲉⲊⲋⲌⲍⲎⲏⲐⲑⲒⲓⲔⲕⲖⲗⲘⲙⲚⲛⲜⲝⲞⲟⲠⲡⲢⲣⲤⲥⲦⲧⲨⲩⲪⲫⲬⲭⲮⲯⲰⲱⲲⲳⲴⲵⲶⲷⲸⲹⲺⲻⲼⲽⲾⲿⳀⳁⳂⳃⳄⳅⳆⳇⳈⳉⳊⳋⳌⳍⳎⳏⳐⳑⳒⳓⳔⳕⳖⳗⳘⳙⳚⳛⳜⳝⳞⳟⳠ',
                               'ⳡⳢⳣⳤ⳥⳦⳧⳨⳩⳪ⳫⳬⳭⳮ&#x2CEF;&#x2CF0;&#x2CF1;Ⳳⳳ&#x2CF4;&#x2CF5;&#x2CF6;&#x2CF7;&#x2CF8;⳹⳺⳻⳼⳽⳾⳿&#x3000;、',
                               '。〃〄々〆〇〈〉《》「」『』【】〒〓〔〕〖〗〘〙〚〛〜〝〞〟〠〡〢〣〤〥〦〧〨〩&#x302A;&#x302B;&#x302C;&#x302D;&#x302E;&#x302F;〰〱〲〳〴〵〶〷',
                               '〸〹〺〻〼〽〾〿ꓐꓑꓒꓓꓔꓕꓖꓗꓘꓙꓚꓛꓜꓝꓞꓟꓠꓡꓢꓣꓤꓥꓦꓧꓨꓩꓪꓫꓬꓭꓮꓯꓰꓱꓲꓳꓴꓵꓶꓷꓸꓹꓺꓻꓼꓽ꓾꓿ꙀꙁꙂꙃꙄꙅꙆꙇꙈꙉꙊꙋꙌꙍꙎꙏꙐꙑꙒꙓꙔꙕꙖꙗꙘꙙꙚꙛꙜꙝꙞꙟꙠꙡꙢꙣꙤꙥꙦꙧ',
                               'ꙨꙩꙪꙫꙬꙭꙮ&#xA66F;&#xA670;&#xA671;&#xA672;꙳&#xA674;&#xA675;&#xA676;&#xA677;&#xA678;&#xA679;&#xA67A;',
                               '&#xA67B;&#xA67C;&#xA67D;꙾ꙿꚀꚁꚂꚃꚄꚅꚆꚇꚈꚉꚊꚋꚌꚍꚎꚏꚐꚑꚒꚓꚔꚕꚖꚗꚘꚙꚚꚛꚜꚝ&#xA69E;&#xA69F;꜠꜡ꜢꜣꜤꜥꜦꜧꜨꜩꜪꜫꜬꜭꜮꜯꜰꜱꜲꜳꜴꜵꜶꜷ',
                               'ꜸꜹꜺꜻꜼꜽꜾꜿꝀꝁꝂꝃꝄꝅꝆꝇꝈꝉꝊꝋꝌꝍꝎꝏꝐꝑꝒꝓꝔꝕꝖꝗꝘꝙꝚꝛꝜꝝꝞꝟꝠꝡꝢꝣꝤꝥꝦꝧꝨꝩꝪꝫꝬꝭꝮꝯꝰꝱꝲꝳꝴꝵꝶꝷꝸꝹꝺꝻꝼꝽꝾꝿꞀꞁꞂꞃꞄꞅꞆꞇꞈ꞉꞊ꞋꞌꞍꞎꞏꞐꞑꞒꞓꞔꞕꞖꞗ',
                               'ꞘꞙꞚꞛꞜꞝꞞꞟꞠꞡꞢꞣꞤꞥꞦꞧꞨꞩꞪꞫꞬꞭꞮꞯꞰꞱꞲꞳꞴꞵꞶꞷꞸꞹꞺꞻꞼꞽꞾꞿꟀꟁꟂꟃꟄꟅꟆꟇꟈꟉꟊ&#xA7CB;&#xA7CC;&#xA7CD;&#xA7CE;&#xA7CF;Ꟑꟑ',
                               '&#xA7D2;ꟓ&#xA7D4;ꟕꟖꟗꟘꟙ&#xA7DA;&#xA7DB;&#xA7DC;&#xA7DD;&#xA7DE;&#xA7DF;&#xA7E0;&#xA7E1;&#xA7E2;',
                               '&#xA7E3;&#xA7E4;&#xA7E5;&#xA7E6;&#xA7E7;&#xA7E8;&#xA7E9;&#xA7EA;&#xA7EB;&#xA7EC;&#xA7ED;&#xA7EE;',
                               '&#xA7EF;&#xA7F0;&#xA7F1;ꟲꟳꟴꟵꟶꟷꟸꟹꟺꟻꟼꟽꟾꟿꬰꬱꬲꬳꬴꬵꬶꬷꬸꬹꬺꬻꬼꬽꬾꬿꭀꭁꭂꭃꭄꭅꭆꭇꭈꭉꭊꭋꭌꭍꭎꭏꭐꭑꭒꭓꭔꭕꭖꭗꭘꭙꭚ꭛ꭜꭝꭞꭟꭠꭡꭢꭣꭤꭥꭦꭧꭨꭩ',
                               '꭪꭫&#xAB6C;&#xAB6D;&#xAB6E;&#xAB6F;ﬀﬁﬂﬃﬄﬅﬆ&#xFB07;&#xFB08;&#xFB09;&#xFB0A;&#xFB0B;&#xFB0C;',
                               '&#xFB0D;&#xFB0E;&#xFB0F;&#xFB10;&#xFB11;&#xFB12;ﬓﬔﬕﬖﬗ&#xFB18;&#xFB19;&#xFB1A;&#xFB1B;&#xFB1C;',
                               '&#xFB1D;&#xFB1E;&#xFB1F;&#xFB20;&#xFB21;&#xFB22;&#xFB23;&#xFB24;&#xFB25;&#xFB26;&#xFB27;&#xFB28;',
                               '﬩&#xFB2A;&#xFB2B;&#xFB2C;&#xFB2D;&#xFB2E;&#xFB2F;&#xFB30;&#xFB31;&#xFB32;&#xFB33;&#xFB34;',
                               '&#xFB35;&#xFB36;&#xFB37;&#xFB38;&#xFB39;&#xFB3A;&#xFB3B;&#xFB3C;&#xFB3D;&#xFB3E;&#xFB3F;&#xFB40;',
                               '&#xFB41;&#xFB42;&#xFB43;&#xFB44;&#xFB45;&#xFB46;&#xFB47;&#xFB48;&#xFB49;&#xFB4A;&#xFB4B;&#xFB4C;',
                               '&#xFB4D;&#xFB4E;&#xFB4F;&#xFE20;&#xFE21;&#xFE22;&#xFE23;&#xFE24;&#xFE25;&#xFE26;&#xFE27;&#xFE28;',
                               '&#xFE29;&#xFE2A;&#xFE2B;&#xFE2C;&#xFE2D;&#xFE2E;&#xFE2F;🄀🄁🄂🄃🄄🄅🄆🄇🄈🄉🄊🄋🄌🄍🄎🄏🄐🄑🄒🄓🄔🄕🄖🄗🄘🄙🄚🄛🄜🄝🄞🄟🄠🄡🄢🄣🄤🄥🄦🄧',
                               '🄨🄩🄪🄫🄬🄭🄮🄯🄰🄱🄲🄳🄴🄵🄶🄷🄸🄹🄺🄻🄼🄽🄾🄿🅀🅁🅂🅃🅄🅅🅆🅇🅈🅉🅊🅋🅌🅍🅎🅏🅐🅑🅒🅓🅔🅕🅖🅗🅘🅙🅚🅛🅜🅝🅞🅟🅠🅡🅢🅣🅤🅥🅦🅧🅨🅩🅪🅫🅬🅭🅮🅯🅰🅱🅲🅳🅴🅵🅶🅷🅸🅹🅺🅻🅼🅽🅾🅿🆀🆁🆂🆃🆄🆅🆆🆇',
                               '🆈🆉🆊🆋🆌🆍🆎🆏🆐🆑🆒🆓🆔🆕🆖🆗🆘🆙🆚🆛🆜🆝🆞🆟🆠🆡🆢🆣🆤🆥🆦🆧🆨🆩🆪🆫🆬🆭&#x1F1AE;&#x1F1AF;&#x1F1B0;&#x1F1B1;&#x1F1B2;&#x1F1B3;',
                               '&#x1F1B4;&#x1F1B5;&#x1F1B6;&#x1F1B7;&#x1F1B8;&#x1F1B9;&#x1F1BA;&#x1F1BB;&#x1F1BC;&#x1F1BD;',
                               '&#x1F1BE;&#x1F1BF;&#x1F1C0;&#x1F1C1;&#x1F1C2;&#x1F1C3;&#x1F1C4;&#x1F1C5;&#x1F1C6;&#x1F1C7;',
                               '&#x1F1C8;&#x1F1C9;&#x1F1CA;&#x1F1CB;&#x1F1CC;&#x1F1CD;&#x1F1CE;&#x1F1CF;&#x1F1D0;&#x1F1D1;',
                               '&#x1F1D2;&#x1F1D3;&#x1F1D4;&#x1F1D5;&#x1F1D6;&#x1F1D7;&#x1F1D8;&#x1F1D9;&#x1F1DA;&#x1F1DB;',
                               '&#x1F1DC;&#x1F1DD;&#x1F1DE;&#x1F1DF;&#x1F1E0;&#x1F1E1;&#x1F1E2;&#x1F1E3;&#x1F1E4;&#x1F1E5;🇦🇧🇨🇩🇪🇫',
                               '🇬🇭🇮🇯🇰🇱🇲🇳🇴🇵🇶🇷🇸🇹🇺🇻🇼🇽🇾🇿')"/>
  <xsl:variable name="codePointBlocks"
                select="concat('000001008192001281065024001297065279001298065529001303917504001431917760001671000128',
                               '002967001536002973001564002974001757002975001807002976002192002978002274002979004447',
                               '002981006068002983006155002988012644002989069821002990069837002991078896003007113824',
                               '003011119155003019065280003259119808004283001632004293001776004303001984004313005024',
                               '004409007424005177011360005337012288005401042192005449042560005545042784005769043824',
                               '005833064256005913065056005929127232')"/>

  <!-- The length of the IBANs of each country, from the IBAN registry SWIFT keeps for
       ISO 13616 (the countries registered up to 2024): "|country code and length|". -->
  <xsl:variable name="ibanLengths"
                select="concat('|AD24|AE23|AL28|AT20|AZ28|BA20|BE16|BG22|BH22|BI27|BR29|BY28|CH21|CR22|CY28',
                               '|CZ24|DE22|DJ27|DK18|DO28|EE20|EG29|ES24|FI18|FK18|FO18|FR27|GB22|GE22|GI23',
                               '|GL18|GR27|GT28|HN28|HR21|HU28|IE22|IL23|IQ23|IS26|IT27|JO30|KW30|KZ20|LB28',
                               '|LC32|LI21|LT20|LU20|LV21|LY25|MC27|MD24|ME22|MK19|MN20|MR27|MT31|MU30|NI28',
                               '|NL18|NO15|OM23|PK24|PL28|PS29|PT25|QA29|RO24|RS22|RU33|SA24|SC31|SD18|SE24',
                               '|SI19|SK24|SM27|SO23|ST25|SV28|TL23|TN24|TR26|UA29|VA22|VG24|XK20|YE30|')"/>

</xsl:stylesheet>
