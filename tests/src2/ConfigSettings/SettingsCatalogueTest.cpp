// The catalogue as a whole against a recorded listing of every key: its value class, default,
// range and series. The keys are declared in several group tables; together they must give the
// very same catalogue, so a key lost, doubled or changed in a move between tables shows here.
#include "ConfigSettings/ConfigSettings.h"
#include "ConfigSettings/SettingsValueRange.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMetaType>
#include <QStringList>
#include <QVariant>

namespace CS = ConfigSettings;

namespace
{
QString defaultText(const QVariant& v)
{
    // Enough digits that two different defaults never print alike.
    switch (v.metaType().id())
    {
    case QMetaType::Float:
        return QString::number(v.toFloat(), 'g', 9);
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toHex());
    default:
        return v.toString();
    }
}

template <typename Range> bool rangeText(const SettingsValueBase* s, int digits, QString& out)
{
    const auto* r = qobject_cast<const Range*>(s);
    if (r == nullptr)
        return false;
    out = QString::number(r->minimum(), 'g', digits) + ".." + QString::number(r->maximum(), 'g', digits);
    return true;
}

QString rangeOf(const SettingsValueBase* s)
{
    QString out;
    if (!rangeText<CS::SettingsValueRangeInt>(s, 10, out) && !rangeText<CS::SettingsValueRangeFloat>(s, 9, out))
        rangeText<CS::SettingsValueRangeDouble>(s, 17, out);
    return out;
}

// One line per key, in the catalogue's order.
QStringList listing()
{
    QStringList lines;
    for (const SettingsValueBase* s : CS::settings())
        lines << QStringList{s->name(),
                             QString::fromLatin1(s->metaObject()->className()),
                             QString::fromLatin1(s->defaultVariant().typeName()),
                             defaultText(s->defaultVariant()),
                             rangeOf(s),
                             s->strSeries().join('|')}
                     .join('\t');
    return lines;
}
} // namespace

TEST(SettingsCatalogue, GroupTablesTogetherGiveTheRecordedCatalogue)
{
    QFile file(QStringLiteral(SV_SETTINGS_CATALOGUE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << SV_SETTINGS_CATALOGUE;
    const QStringList expected = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(expected.size(), 356);

    const QStringList actual = listing();
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i].toStdString(), expected[i].toStdString()) << "line " << i + 1;
}
