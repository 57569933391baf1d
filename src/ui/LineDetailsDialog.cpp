/*
 * Shows one line item's details in a form and reads them back. The widgets are seeded from the
 * given LineDetails. details() starts from a copy of those details, so any field the form does not
 * show keeps its value. The kind combo box and the editable rate box share one value, and the kind
 * decides whether that value is stored as vatRate or as vatFor. The quantity and the rate are
 * written back with a decimal point, and the description's line breaks are converted between
 * "\r\n" and "\n".
 */
#include "ui/LineDetailsDialog.h"

#include "help/HelpKey.h"
#include "ui/UnitChoices.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tv {
namespace {

constexpr int LinesHelpContext = 600; // the help's page on line items
// These indexes follow the order of the two entries added to the kind combo box.
constexpr int ItemKind = 0;
constexpr int VatKind = 1;

// Numbers are stored with a point whatever the desktop's decimal separator.
QString withPoint(const QString &typed)
{
    // For example, " 1,5 " becomes "1.5".
    return typed.trimmed().replace(u',', u'.');
}

} // namespace

LineDetailsDialog::LineDetailsDialog(int number, const QString &text, const LineDetails &details,
                                     QWidget *parent)
    : QDialog(parent), m_given(details)
{
    setObjectName(QStringLiteral("LineDetails"));
    setProperty(HelpKey::ContextProperty, LinesHelpContext);
    const QString shown = text.simplified();
    setWindowTitle(shown.isEmpty() ? QStringLiteral("Line %1").arg(number)
                                   : QStringLiteral("Line %1: %2").arg(number).arg(shown));

    m_quantity = new QLineEdit(details.quantity, this);
    m_quantity->setObjectName(QStringLiteral("D_Quantity"));
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("D_Unit"));
    fillUnits(m_unit);
    selectCode(m_unit, details.unit);
    m_unitPrice = new QLineEdit(details.unitPrice, this);
    m_unitPrice->setObjectName(QStringLiteral("D_UnitPrice"));
    m_unitPrice->setToolTip(QStringLiteral(
        "The net price of one unit; with a quantity the line's amount is computed from it."));

    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("D_Kind"));
    m_kind->addItems({QStringLiteral("item at"), QStringLiteral("VAT of")});
    m_rate = new QComboBox(this);
    m_rate->setObjectName(QStringLiteral("D_Rate"));
    m_rate->setEditable(true);
    m_rate->setMinimumContentsLength(5);
    // The empty first entry lets the rate stay blank; since the box is editable, other rates can
    // be typed.
    m_rate->addItems({QString(), QStringLiteral("19"), QStringLiteral("7"), QStringLiteral("0")});
    // A non-empty vatFor chooses "VAT of" and puts its value in the rate box; otherwise vatRate is
    // shown with "item at".
    const bool vat = !details.vatFor.isEmpty();
    m_kind->setCurrentIndex(vat ? VatKind : ItemKind);
    m_rate->setCurrentText(vat ? details.vatFor : details.vatRate);
    auto *vatRow = new QHBoxLayout;
    vatRow->addWidget(m_kind);
    vatRow->addWidget(m_rate);
    vatRow->addStretch();

    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("D_Description"));
    m_description->setTabChangesFocus(true);
    // The editor is given one "\n" per line break, and details() converts them back.
    m_description->setPlainText(
        QString(details.description).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Quantity:"), m_quantity);
    form->addRow(QStringLiteral("U&nit:"), m_unit);
    form->addRow(QStringLiteral("Unit &price:"), m_unitPrice);
    auto *vatLabel = new QLabel(QStringLiteral("&VAT %:"), this);
    vatLabel->setBuddy(m_kind);
    form->addRow(vatLabel, vatRow);
    form->addRow(QStringLiteral("&Description:"), m_description);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    m_quantity->setFocus();
}

LineDetails LineDetailsDialog::details() const
{
    LineDetails details = m_given;
    details.quantity = withPoint(m_quantity->text());
    details.unit = codeOf(m_unit);
    // The unit price is only trimmed; a comma in it is kept as typed.
    details.unitPrice = m_unitPrice->text().trimmed();
    const QString rate = withPoint(m_rate->currentText());
    // Both fields are cleared first, so only one of them ever holds the rate. For example, "VAT
    // of" with "19" gives vatFor "19" and an empty vatRate.
    details.vatRate.clear();
    details.vatFor.clear();
    (m_kind->currentIndex() == VatKind ? details.vatFor : details.vatRate) = rate;
    QString description = m_description->toPlainText();
    // Trailing line breaks are dropped. For example, "a\nb\n\n" is stored as "a\r\nb".
    while (description.endsWith(u'\n'))
        description.chop(1);
    details.description = description.replace(u'\n', QStringLiteral("\r\n"));
    return details;
}

} // namespace tv
