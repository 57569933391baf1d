#include "document/InvoiceFields.h"

#include "document/Clock.h"
#include "document/DateFormat.h"

#include <QLocale>

namespace tv {

QString todayText()
{
    const QLocale locale;
    return locale.toString(Clock::currentDate(), shortDateFormat(locale));
}

InvoiceFields resetInvoiceFields(const QString &firstSignature, const QString &firstStyle)
{
    InvoiceFields fields;
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        switch (table[i].reset) {
        case FieldReset::Empty:
            break;
        case FieldReset::Today:
            fields.setText(i, todayText());
            break;
        case FieldReset::FirstEntry:
            fields.setText(i, table[i].group == FieldGroup::Output ? firstStyle : firstSignature);
            break;
        }
    }
    return fields;
}

} // namespace tv
