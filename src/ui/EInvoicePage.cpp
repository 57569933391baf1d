/*
 * Builds the fourth tab page with fixed geometry: five line rows (text label, kind, VAT rate,
 * quantity, unit) and two columns of invoice-level fields, followed by a figures label and a
 * read-only check box. The page keeps a whole EInvoiceData in m_data and a view offset in m_first.
 * keepRows copies the five rows into lines m_first+1 to m_first+5, and showRows copies those lines
 * back into the rows. Scrolling, reading and setting a line therefore save the visible rows first.
 * data() lays the controls over m_data, and setData fills every control while m_filling is set,
 * then emits edited once.
 */
#include "ui/EInvoicePage.h"

#include "document/Cents.h"
#include "einvoice/EInvoiceCheck.h"
#include "einvoice/EInvoiceCodes.h"
#include "ui/UnitChoices.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace tv {
namespace {

// Indices into each row's kind box, in the order of its addItems: "item at" is 0, "VAT of" is 1.
constexpr int ItemKind = 0;
constexpr int VatKind = 1;

// The default, first in the list, is stored as no code.
void fill(QComboBox *box, std::span<const EInvoiceCode> codes)
{
    // Each item's caption comes from codeCaption; the first entry's data is a null QString and
    // every other entry's data is its code.
    for (const EInvoiceCode &entry : codes)
        box->addItem(codeCaption(entry),
                     &entry == &codes.front() ? QString() : QString::fromLatin1(entry.code));
}

// Numbers are stored with a point whatever the desktop's decimal separator.
QString withPoint(const QString &typed)
{
    // Every comma becomes a point, so "7,5" gives "7.5"; the text is not otherwise checked.
    return QString(typed).replace(u',', u'.');
}

} // namespace

EInvoicePage::EInvoicePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet4"));
    createLineRows();
    createInvoiceFields();
}

QLabel *EInvoicePage::addLabel(const QString &caption, int left, int top, int width, QWidget *buddy)
{
    auto *label = new QLabel(caption, this);
    // Labels sit 2 px below their control's top; a label with a buddy is right-aligned against
    // that control.
    label->setGeometry(left, top + 2, width, 17);
    if (buddy) {
        label->setBuddy(buddy);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    return label;
}

void EInvoicePage::watch(QComboBox *box)
{
    // Changes made while m_filling is set (by setData and showRows) emit nothing here, so only the
    // user's edits emit edited per control.
    connect(box, &QComboBox::currentTextChanged, this, [this] {
        if (!m_filling)
            emit edited();
    });
}

void EInvoicePage::watch(QLineEdit *edit)
{
    connect(edit, &QLineEdit::textChanged, this, [this] {
        if (!m_filling)
            emit edited();
    });
}

void EInvoicePage::createLineRows()
{
    addLabel(QStringLiteral("Line item"), 24, 6, 150, nullptr);
    addLabel(QStringLiteral("The line is"), 188, 6, 80, nullptr);
    addLabel(QStringLiteral("VAT %"), 272, 6, 52, nullptr);
    addLabel(QStringLiteral("Quantity"), 328, 6, 60, nullptr);
    addLabel(QStringLiteral("Unit"), 392, 6, 97, nullptr);
    for (int item = 1; item <= LineItemCount; ++item) {
        LineRow &row = m_lines[std::size_t(item - 1)];
        // Rows start at 26 and step by 24: 26, 50, 74, 98, 122; the invoice fields begin below
        // them at 152.
        const int top = 26 + (item - 1) * 24;
        const QString suffix = QString::number(item);

        row.kind = new QComboBox(this);
        row.kind->setObjectName(QStringLiteral("E_Kind") + suffix);
        row.kind->addItems({QStringLiteral("item at"), QStringLiteral("VAT of")});
        row.kind->setGeometry(188, top, 80, 21);
        // "&1" to "&5": digits, which no other control of the window uses.
        addLabel(QStringLiteral("&") + suffix, 4, top, 14, row.kind);

        row.text = new QLabel(this);
        row.text->setObjectName(QStringLiteral("E_Text") + suffix);
        row.text->setGeometry(24, top + 2, 160, 17);

        row.rate = new QComboBox(this);
        row.rate->setObjectName(QStringLiteral("E_Rate") + suffix);
        row.rate->setEditable(true);
        // The empty first entry lets a row have no rate; the box is editable, so other rates can
        // be typed.
        row.rate->addItems(
            {QString(), QStringLiteral("19"), QStringLiteral("7"), QStringLiteral("0")});
        row.rate->setGeometry(272, top, 52, 21);

        row.quantity = new QLineEdit(this);
        row.quantity->setObjectName(QStringLiteral("E_Quantity") + suffix);
        row.quantity->setGeometry(328, top, 60, 21);

        row.unit = new QComboBox(this);
        row.unit->setObjectName(QStringLiteral("E_Unit") + suffix);
        fillUnits(row.unit);
        row.unit->setGeometry(392, top, 85, 21);

        watch(row.kind);
        watch(row.rate);
        watch(row.quantity);
        watch(row.unit);
    }
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("E_LineScroll"));
    // The bar spans the five rows: 24 × 5 − 3 = 117 px, from 26 to 143. It starts hidden with an
    // empty range.
    m_scroll->setGeometry(479, 26, 12, 24 * LineItemCount - 3);
    m_scroll->setRange(0, 0);
    m_scroll->hide();
}

QLineEdit *EInvoicePage::addLineEdit(EInvoiceField field, const char *caption, int left, int top,
                                     int width, const char *objectName)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setGeometry(left, top, width, 21);
    if (caption)
        addLabel(QString::fromUtf8(caption), left - 76, top, 72, edit);
    // m_texts is indexed by field and starts all null, so fields without a line edit (Type,
    // VatTreatment and any others) stay null, and data() and setData() skip them.
    m_texts[std::size_t(field)] = edit;
    watch(edit);
    return edit;
}

void EInvoicePage::createInvoiceFields()
{
    // Two columns of label and field; the mnemonics avoid the window's (File, Help, the
    // pages' C, I, D and E, and "today").
    constexpr int left = 80;
    // The right column ends at 324 + 165 = 489; the Reason field spans both columns with 324 + 165
    // − 80 = 409 px.
    constexpr int right = 324;
    constexpr int half = 165;

    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("E_Type"));
    fill(m_type, documentTypes());
    m_type->setGeometry(left, 152, 160, 21);
    addLabel(QStringLiteral("T&ype"), left - 76, 152, 72, m_type);
    watch(m_type);

    m_treatment = new QComboBox(this);
    m_treatment->setObjectName(QStringLiteral("E_VatTreatment"));
    fill(m_treatment, vatTreatments());
    m_treatment->setGeometry(right, 152, half, 21);
    addLabel(QStringLiteral("&VAT"), right - 76, 152, 72, m_treatment);
    watch(m_treatment);

    addLineEdit(EInvoiceField::ExemptionReason, "&Reason", left, 176, right + half - left,
                "E_ExemptionReason");
    addLineEdit(EInvoiceField::DueDate, "D&ue date", left, 200, 160, "E_DueDate");
    addLineEdit(EInvoiceField::DeliveryDate, "De&livery", right, 200, half, "E_DeliveryDate");
    addLineEdit(EInvoiceField::PeriodStart, "&Period", left, 224, 77, "E_PeriodStart");
    // No caption: the end date sits 83 px right of the start date and shares the "&Period" label;
    // likewise the preceding date shares "Precedin&g", with 165 − 83 = 82 px.
    addLineEdit(EInvoiceField::PeriodEnd, nullptr, left + 83, 224, 77, "E_PeriodEnd");
    addLineEdit(EInvoiceField::BuyerReference, "&Buyer ref.", right, 224, half, "E_BuyerReference");
    addLineEdit(EInvoiceField::OrderReference, "&Order ref.", left, 248, 160, "E_OrderReference");
    addLineEdit(EInvoiceField::BuyerEmail, "Buyer e-&mail", right, 248, half, "E_BuyerEmail");
    addLineEdit(EInvoiceField::SellerTaxNumber, "Tax &number", left, 272, 160, "E_SellerTaxNumber");
    addLineEdit(EInvoiceField::PrecedingInvoice, "Precedin&g", right, 272, 77,
                "E_PrecedingInvoice");
    addLineEdit(EInvoiceField::PrecedingDate, nullptr, right + 83, 272, half - 83,
                "E_PrecedingDate");
    m_texts[std::size_t(EInvoiceField::PrecedingInvoice)]->setToolTip(
        QStringLiteral("The number of the invoice this one corrects or credits"));
    m_texts[std::size_t(EInvoiceField::PrecedingDate)]->setToolTip(
        QStringLiteral("The date of the invoice this one corrects or credits"));
    for (EInvoiceField date :
         {EInvoiceField::DueDate, EInvoiceField::DeliveryDate, EInvoiceField::PeriodStart,
          EInvoiceField::PeriodEnd, EInvoiceField::PrecedingDate})
        m_texts[std::size_t(date)]->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    m_texts[std::size_t(EInvoiceField::SellerTaxNumber)]->setToolTip(
        QStringLiteral("The issuer's tax number, when the issuer has no VAT ID"));

    m_figures = new QLabel(this);
    m_figures->setObjectName(QStringLiteral("E_Figures"));
    m_figures->setGeometry(8, 300, 481, 44);
    m_figures->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_figures->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_check = new QPlainTextEdit(this);
    m_check->setObjectName(QStringLiteral("E_Check"));
    m_check->setReadOnly(true);
    m_check->setTabChangesFocus(true);
    m_check->setGeometry(8, 366, 481, 100);
    // Passing no buddy keeps the label left-aligned; setting the buddy afterwards still lets Alt+K
    // focus the check text.
    addLabel(QStringLiteral("E-invoice chec&k:"), 8, 346, 200, nullptr)->setBuddy(m_check);
}

// Row r writes item m_first + r + 1; both VAT fields are cleared, then only one is set from the
// rate box, chosen by kind. For example, with m_first 2, row 0 with "VAT of" and "7,5" makes item
// 3 have vatFor "7.5" and an empty vatRate. Fields the row has no control for keep their values
// from data.
void EInvoicePage::keepRows(EInvoiceData &data) const
{
    for (int row = 0; row < LineItemCount; ++row) {
        const LineRow &shown = m_lines[std::size_t(row)];
        const int item = m_first + row + 1;
        LineDetails line = data.line(item);
        line.vatFor.clear();
        line.vatRate.clear();
        const QString rate = withPoint(shown.rate->currentText().trimmed());
        if (shown.kind->currentIndex() == VatKind)
            line.vatFor = rate;
        else
            line.vatRate = rate;
        line.quantity = withPoint(shown.quantity->text().trimmed());
        line.unit = codeOf(shown.unit);
        data.setLine(item, line);
    }
}

void EInvoicePage::showRows()
{
    // The rollback restores m_filling's earlier value, so a call from setData, where it is already
    // true, leaves it true.
    const QScopedValueRollback<bool> filling(m_filling, true);
    for (int row = 0; row < LineItemCount; ++row) {
        const LineRow &shown = m_lines[std::size_t(row)];
        const LineDetails &line = m_data.line(m_first + row + 1);
        // A line counts as a VAT line whenever vatFor is non-empty; otherwise the rate box shows
        // vatRate.
        const bool vat = !line.vatFor.isEmpty();
        shown.kind->setCurrentIndex(vat ? VatKind : ItemKind);
        shown.rate->setCurrentText(vat ? line.vatFor : line.vatRate);
        shown.quantity->setText(line.quantity);
        selectCode(shown.unit, line.unit);
    }
}

EInvoiceData EInvoicePage::data() const
{
    // What the rows do not show (prices, descriptions, the lines out of view) stays as set.
    EInvoiceData data = m_data;
    keepRows(data);
    data.setText(EInvoiceField::Type, codeOf(m_type));
    data.setText(EInvoiceField::VatTreatment, codeOf(m_treatment));
    for (int i = 0; i < EInvoiceFieldCount; ++i) {
        if (const QLineEdit *edit = m_texts[std::size_t(i)])
            data.setText(EInvoiceField(i), edit->text());
    }
    return data;
}

void EInvoicePage::setData(const EInvoiceData &data)
{
    // Set by hand rather than by rollback; edited is emitted once at the end, even if nothing
    // changed.
    m_filling = true;
    m_data = data;
    showRows();
    selectCode(m_type, data.text(EInvoiceField::Type));
    selectCode(m_treatment, data.text(EInvoiceField::VatTreatment));
    for (int i = 0; i < EInvoiceFieldCount; ++i) {
        if (QLineEdit *edit = m_texts[std::size_t(i)])
            edit->setText(data.text(EInvoiceField(i)));
    }
    m_filling = false;
    emit edited();
}

void EInvoicePage::setFirstLine(int first)
{
    // The rows are saved at the old offset before moving, so edits on lines leaving the view stay
    // in m_data.
    if (first == m_first)
        return;
    keepRows(m_data);
    m_first = first;
    showRows();
}

LineDetails EInvoicePage::lineDetails(int item) const
{
    // The rows are saved into a copy so the method can stay const, and the result still includes
    // unsaved edits in the rows.
    EInvoiceData shown = m_data;
    keepRows(shown);
    return shown.line(item);
}

void EInvoicePage::setLineDetails(int item, const LineDetails &details)
{
    // Saving the rows first keeps the user's visible edits, which showRows would otherwise
    // overwrite with stale m_data values.
    keepRows(m_data);
    m_data.setLine(item, details);
    showRows();
    emit edited();
}

void EInvoicePage::setLineTexts(const QStringList &texts)
{
    for (int item = 1; item <= LineItemCount; ++item) {
        QLabel *label = m_lines[std::size_t(item - 1)].text;
        // A missing entry gives an empty text. simplified() folds line breaks and runs of spaces
        // into single spaces, and the label shows the text elided to its width, with the full text
        // in its tooltip.
        const QString text = texts.value(item - 1).simplified();
        label->setToolTip(text);
        label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->width()));
    }
}

void EInvoicePage::showReview(const EInvoiceReview &review, const QLocale &locale)
{
    QStringList figures;
    // One line per VAT rate, then one for the totals, each amount formatted by locale.
    for (const RateFigures &rate : review.figures.rates) {
        figures.append(QStringLiteral("VAT %1 %: items %2, VAT %3")
                           .arg(localeRate(rate.rate, locale), localeCents(rate.items, locale),
                                localeCents(rate.vat, locale)));
    }
    figures.append(QStringLiteral("Net %1, VAT %2, gross %3")
                       .arg(localeCents(review.figures.net, locale),
                            localeCents(review.figures.vat, locale),
                            localeCents(review.figures.gross, locale)));
    m_figures->setText(figures.join(u'\n'));
    QStringList lines;
    for (const QString &problem : review.problems)
        lines.append(QStringLiteral("\u2022 ") + problem);
    // With no problems, the box holds a single sentence saying the invoice is valid.
    if (lines.isEmpty())
        lines.append(QStringLiteral("Nothing keeps this invoice from being a valid e-invoice."));
    m_check->setPlainText(lines.join(u'\n'));
}

QStringList EInvoicePage::checkSentences() const
{
    // One entry per line of the box, so a valid invoice gives the one valid sentence, not an empty
    // list.
    return m_check->toPlainText().split(u'\n');
}

} // namespace tv
