// Number fields and cell editors in the Russian and the C locale: what is typed is
// either stored as the number it says or shown as invalid and not taken, never cut
// or shifted into another valid-looking number.
#include "app/widgets/CellDelegates.h"
#include "app/widgets/InPlaceViews.h"
#include "app/widgets/Ipv4Edit.h"
#include "app/widgets/NumberSpinBoxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

using namespace vantor::widgets;

namespace {

// Sets the default locale for the widgets a test creates, and puts it back.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale &locale) : previous_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

const QLocale kLocales[] = {QLocale(QLocale::Russian, QLocale::Russia), QLocale::c()};

// A field beside another one that takes the focus when the field is left.
class FieldTest : public ::testing::Test {
protected:
    template <class Field>
    Field *Show(Field *field)
    {
        window_ = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window_.get());
        layout->addWidget(field);
        other_ = new QLineEdit;
        layout->addWidget(other_);
        window_->show();
        QApplication::setActiveWindow(window_.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        return field;
    }
    static void Retype(QAbstractSpinBox *field, const char *text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    void Leave() { other_->setFocus(); }

    std::unique_ptr<QWidget> window_;
    QLineEdit *other_ = nullptr;
};

// typed text → value taken (nothing: invalid, the previous value stays)
struct Typed {
    const char *text;
    std::optional<double> value;
};

TEST_F(FieldTest, DecimalFieldsTakeEitherSeparatorInBothLocales)
{
    const Typed cases[] = {
        {"3.75", 3.75},
        {"3,75", 3.75},
        {"48.5", 48.5},
        {"55,5", 55.5},
        {"0.05", 0.05},
        {",5", 0.5},
        {"7", 7},
        {"9999.99", 9999.99},
        {"-0", 0},
        {"3.7.5", std::nullopt},
        {"3,7.5", std::nullopt},
        {"3.755", std::nullopt}, // more decimals than kept: not rounded
        {"10000", std::nullopt},
        {"-1", std::nullopt},
        {"-", std::nullopt},
        {"3.75e2", std::nullopt}, // the letter is refused: "3.752" has three decimals
    };
    for (const QLocale &locale : kLocales) {
        LocaleScope scope(locale);
        const QChar point = locale.decimalPoint().front();
        QLocale plain = locale; // numbers in fields are shown without group separators
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        for (const Typed &c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + c.text);
            auto *field = Show(new DecimalSpinBox);
            field->setDecimals(2);
            field->setRange(0, 9999.99);
            field->setValue(1.25);
            Retype(field, c.text);
            Leave();
            if (c.value) {
                EXPECT_FALSE(field->isInvalid());
                EXPECT_DOUBLE_EQ(field->value(), *c.value);
                EXPECT_EQ(field->text(), plain.toString(*c.value, 'f', 2)); // the locale's separator
            } else {
                EXPECT_TRUE(field->isInvalid());
                EXPECT_TRUE(field->property("invalid").toBool());
                EXPECT_DOUBLE_EQ(field->value(), 1.25);
                // The text stays as typed (with the locale's separator) after leaving.
                QString shown = QString::fromLatin1(c.text);
                shown.replace(QLatin1Char('.'), point).replace(QLatin1Char(','), point);
                shown.remove(QLatin1Char('e')); // refused at the key
                EXPECT_EQ(field->text(), shown);
                EXPECT_EQ(field->toolTip(),
                          QStringLiteral("Допустимые значения: от %1 до %2")
                              .arg(plain.toString(0.0, 'f', 2), plain.toString(9999.99, 'f', 2)));
            }
        }
    }
}

TEST_F(FieldTest, IntegerFieldsShowOutOfRangeAsInvalidAndKeepTheirValue)
{
    const Typed cases[] = {
        {"65535", 65535},
        {"70000", std::nullopt},
        {"99999", std::nullopt},
        {"3.75", std::nullopt},
        {"3,75", std::nullopt},
        {"-5", std::nullopt},
        {"12a", 12},
        {"0", std::nullopt},
        {"123456789012345678901", std::nullopt},
    };
    for (const QLocale &locale : kLocales) {
        LocaleScope scope(locale);
        for (const Typed &c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + c.text);
            auto *field = Show(new IntegerSpinBox);
            field->setRange(1, 65535);
            field->setSuffix(QStringLiteral(" мс"));
            field->setValue(1000);
            QList<int> taken;
            QObject::connect(field, &QSpinBox::valueChanged, [&taken](int value) { taken << value; });
            Retype(field, c.text);
            Leave();
            if (c.value) {
                EXPECT_FALSE(field->isInvalid());
                EXPECT_EQ(field->value(), *c.value);
            } else {
                EXPECT_TRUE(field->isInvalid());
                EXPECT_EQ(field->value(), 1000);
                // What was taken on the way ("7000" of "70000") was given back.
                if (!taken.isEmpty()) {
                    EXPECT_EQ(taken.back(), 1000);
                }
                EXPECT_EQ(field->cleanText(), QString::fromLatin1(c.text));
                EXPECT_EQ(field->toolTip(), QStringLiteral("Допустимые значения: от 1 до 65535"));
            }
        }
    }
}

TEST_F(FieldTest, CorrectingAnInvalidNumberTakesItAndClearsTheMark)
{
    auto *field = Show(new IntegerSpinBox);
    field->setRange(0, 64);
    field->setValue(8);
    field->setToolTip(QStringLiteral("Количество портов"));
    Retype(field, "70");
    EXPECT_TRUE(field->isInvalid());
    EXPECT_EQ(field->value(), 8);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(field->isInvalid());
    EXPECT_EQ(field->value(), 7);
    EXPECT_EQ(field->toolTip(), QStringLiteral("Количество портов"));
    Leave();
    EXPECT_EQ(field->text(), QStringLiteral("7"));
}

TEST_F(FieldTest, AnAddressPartAbove255IsNotCut)
{
    auto *edit = Show(new Ipv4Edit);
    edit->setAddress({10, 0, 0, 1});
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "300.1.2.3");
    EXPECT_EQ(edit->text(), QStringLiteral("300.1.2.3"));
    EXPECT_TRUE(edit->isInvalid());
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Допустимые значения: от 0 до 255"));
    Leave();
    EXPECT_EQ(edit->text(), QStringLiteral("300.1.2.3"));
    EXPECT_EQ(edit->address(), (Ipv4Edit::Octets{10, 0, 0, 1}));

    edit->setFocus();
    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_Backspace); // "00.1.2.3"
    EXPECT_FALSE(edit->isInvalid());
    Leave();
    EXPECT_EQ(edit->address(), (Ipv4Edit::Octets{0, 1, 2, 3}));
}

// The grid editors in both locales: the typed text, Enter, the stored value.
TEST(NumberCellEditors, StoreWhatIsTypedOrKeepTheCell)
{
    struct Case {
        int column; // 0 integer 0..65535, 1 number 0..100 with 2 decimals
        const char *text;
        QVariant stored; // invalid: the cell keeps its value and the editor stays open
    };
    const Case cases[] = {
        {0, "42", 42},     {0, "70000", {}},  {0, "4.2", {}},   {1, "3.75", 3.75}, {1, "3,75", 3.75},
        {1, "100", 100.0}, {1, "100.01", {}}, {1, "3.7.5", {}}, {1, "2.125", {}},
    };
    for (const QLocale &locale : kLocales) {
        LocaleScope scope(locale);
        for (const Case &c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + c.text);
            QStandardItemModel model(1, 2);
            model.setItem(0, 0, new QStandardItem);
            model.item(0, 0)->setData(15, Qt::EditRole);
            model.setItem(0, 1, new QStandardItem);
            model.item(0, 1)->setData(2.5, Qt::EditRole);
            InPlaceTableView view;
            view.setModel(&model);
            view.setItemDelegateForColumn(0, new IntegerCellDelegate(0, 65535, &view));
            view.setItemDelegateForColumn(1, new NumberCellDelegate(0, 100, 2, &view));
            view.show();
            QApplication::setActiveWindow(&view);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
            const QModelIndex cell = model.index(0, c.column);
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(cell).center());
            QApplication::processEvents();
            QWidget *editor = view.indexWidget(cell);
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, c.text);
            QTest::keyClick(editor, Qt::Key_Return);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            const QVariant before = c.column == 0 ? QVariant(15) : QVariant(2.5);
            if (c.stored.isValid()) {
                EXPECT_EQ(view.indexWidget(cell), nullptr);
                EXPECT_EQ(cell.data(Qt::EditRole), c.stored);
            } else {
                EXPECT_EQ(view.indexWidget(cell), editor);
                EXPECT_TRUE(editor->property("invalid").toBool());
                EXPECT_EQ(cell.data(Qt::EditRole), before);
                // Clicking elsewhere closes it without storing.
                view.setCurrentIndex(model.index(0, 1 - c.column));
                for (int i = 0; i < 3; ++i)
                    QApplication::processEvents();
                EXPECT_EQ(cell.data(Qt::EditRole), before);
            }
        }
    }
}

} // namespace
