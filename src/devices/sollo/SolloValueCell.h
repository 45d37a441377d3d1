#pragma once
// A grid cell that keeps a value for its editor and shows a text of its own
// ("Бесконечно" for -1 repeats, "c 10 до 20 c." for a program's start, "5 db").

#include <QStandardItem>

namespace vantor::sollo {

inline constexpr int kShownTextRole = Qt::UserRole + 40;

class ValueCell : public QStandardItem {
public:
    ValueCell(const QVariant &value, const QString &shown, bool editable)
    {
        setData(value, Qt::EditRole);
        setData(shown, kShownTextRole);
        setEditable(editable);
        setToolTip(shown);
    }
    QVariant data(int role) const override
    {
        if (role == Qt::DisplayRole)
            return QStandardItem::data(kShownTextRole);
        return QStandardItem::data(role);
    }
};

} // namespace vantor::sollo
