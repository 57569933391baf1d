/*
 * Fills a combo box with unit choices, selects an entry by its code and reads the selected code
 * back. Each entry keeps its code as item data, so lookup and readback use that data and never the
 * caption.
 */
#include "ui/UnitChoices.h"

#include <QComboBox>

#include <array>

namespace tv {
namespace {

struct Unit
{
    const char *code;
    const char *caption;
};

constexpr std::array<Unit, 11> units{{
    {"", ""},
    {"HUR", "HUR hour"},
    {"DAY", "DAY day"},
    {"WEE", "WEE week"},
    {"MON", "MON month"},
    {"C62", "C62 piece"},
    {"LS", "LS lump sum"},
    {"KGM", "KGM kilogram"},
    {"MTR", "MTR metre"},
    {"LTR", "LTR litre"},
    {"KMT", "KMT kilometre"},
}};

} // namespace

void fillUnits(QComboBox *box)
{
    for (const Unit &unit : units)
        box->addItem(QString::fromLatin1(unit.caption), QString::fromLatin1(unit.code));
}

void selectCode(QComboBox *box, const QString &code)
{
    // findData searches the item data that fillUnits set. An empty code matches the blank first
    // entry.
    int index = box->findData(code);
    if (index < 0) {
        box->addItem(code, code);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

QString codeOf(const QComboBox *box)
{
    return box->currentData().toString();
}

} // namespace tv
