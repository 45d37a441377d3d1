// The number fields of the device windows, typed into as an engineer does: a value
// out of range is shown as invalid and never reaches the document cut to another
// number; decimals take either separator in the Russian and the C locale.
#include "app/Settings.h"
#include "app/USettings.h"
#include "app/widgets/NumberSpinBoxes.h"
#include "controller/ConfigDocument.h"
#include "controller/VantorConfig.h"
#include "controller_editor/UConfVantor.h"
#include "devices/orsin/UConfOrsin.h"
#include "devices/pelmar/UConfPelmar.h"

#include "TempHome.h"
#include "WindowTestSupport.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

using namespace vantor;

namespace {

class LocaleScope {
public:
    // previous_ captures the default locale before it is replaced. The destructor restores it even
    // when an assertion ends the scope early.
    explicit LocaleScope(const QLocale &locale) : previous_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

// Types into a field and leaves it with Tab, as from the keyboard.
void Type(QAbstractSpinBox *field, const char *text)
{
    field->setFocus();
    // selectAll makes the typed text replace the old value. The Tab press that follows moves the
    // focus away, which is when the field commits its value.
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

TEST(NumberFieldsInWindows, PelmarAndOrsinFieldsDoNotCutNumbers)
{
    struct Case {
        const char *field;
        const char *typed;
        const char *member; // JSON pointer into the window's document
    };
    TfmConfPelmar pelmar;
    test::ShowActive(pelmar);
    // The web port field accepts input only while its group is checked.
    test::Find<QGroupBox>(pelmar, "gbWeb")->setChecked(true); // the web port is locked while off
    const Case pelmarCases[] = {
        {"ysMinConnectionTime", "70000", "/revur/tmin"},
        {"edPort", "99999", "/revur/web/port"},
        {"edServerPort", "70000", "/revur/eth/server/url"},
    };
    for (const Case &c : pelmarCases) {
        SCOPED_TRACE(c.field);
        auto *field = test::Find<QSpinBox>(pelmar, c.field);
        // The member is read before typing, so the check after typing shows that an out-of-range
        // value leaves the document untouched.
        const json::Json before = pelmar.GetConfigJson()->at(json::Json::json_pointer(c.member));
        Type(field, c.typed);
        EXPECT_TRUE(field->property("invalid").toBool());
        // The field keeps the typed text as it is, instead of clamping it to the maximum.
        EXPECT_EQ(field->cleanText(), QString::fromLatin1(c.typed));
        EXPECT_EQ(pelmar.GetConfigJson()->at(json::Json::json_pointer(c.member)), before);
    }

    TfmConfOrsin orsin;
    test::ShowActive(orsin);
    auto *ports = test::Find<QSpinBox>(orsin, "edOutputCount");
    const int portsBefore = ports->value();
    Type(ports, "70");
    EXPECT_TRUE(ports->property("invalid").toBool());
    EXPECT_EQ(ports->value(), portsBefore); // not 7
    EXPECT_EQ(ports->cleanText(), QStringLiteral("70"));
}

TEST(NumberFieldsInWindows, ATooSmallDelayInTheSettingsIsShownAndNotTaken)
{
    test::TempHome home;
    // The settings file lives in the temporary home, so the real settings are left untouched.
    TSettings settings(home.path() + QStringLiteral("/vantor5.xml"));
    TfmSettings dialog;
    dialog.LoadFrom(settings);
    test::ShowActive(dialog);
    auto *delay = test::Find<QSpinBox>(dialog, "seComIntervalDelay");
    const int before = settings.ComIntervalDelay();
    Type(delay, "5");
    EXPECT_TRUE(delay->property("invalid").toBool());
    EXPECT_EQ(delay->cleanText(), QStringLiteral("5"));
    // StoreTo keeps the previous delay when the field holds an invalid value.
    dialog.StoreTo(settings);
    EXPECT_EQ(settings.ComIntervalDelay(), before);
}

TEST(NumberFieldsInWindows, VantorDecimalsTakeEitherSeparatorInBothLocales)
{
    // Two locales times two separators gives four runs. The locale is set before each window is
    // built, and longitude is always typed with a comma.
    for (const QLocale &locale : {QLocale(QLocale::Russian, QLocale::Russia), QLocale::c()}) {
        for (const char *latitude : {"48.5", "48,5"}) {
            SCOPED_TRACE(locale.name().toStdString() + " " + latitude);
            LocaleScope scope(locale);
            TfmConfVantor window;
            test::ShowActive(window);
            Type(test::Find<QDoubleSpinBox>(window, "edLatitude"), latitude);
            Type(test::Find<QDoubleSpinBox>(window, "edLongitude"), "55,5");
            const json::Json geo = window.GetConfigJson()->at("vantor5").at("geo");
            EXPECT_DOUBLE_EQ(geo.at("lat").get<double>(), 48.5);
            EXPECT_DOUBLE_EQ(geo.at("long").get<double>(), 55.5);
        }
    }
}

} // namespace
