// Stands in for the touch library's generic input plugin: installed under the file name Qt gives
// that plugin and answering to its key, so that Qt loads it for "-plugin tslib" or
// QT_QPA_GENERIC_PLUGINS=tslib as it would load the real one. It reads no device.
#include <QGenericPlugin>
#include <QObject>

class FakeTouchPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "tslib.json")
public:
    QObject* create(const QString& key, const QString&) override
    {
        if (key.compare(QLatin1String("tslib"), Qt::CaseInsensitive) != 0)
            return nullptr;
        // Qt keeps the object and deletes it with the application.
        return new QObject;
    }
};

#include "FakeTouchPlugin.moc"
