// Job.info and Vehicle.info. Keys the code does not know are kept, so files written by a newer
// console survive a round trip here.
#pragma once

#include <QMap>
#include <QMultiMap>
#include <QString>
#include <QStringList>

class QIODevice;

namespace VaxmorInfo
{
struct DataItem;

// Keys sort by UTF-16 code unit; among items of one key the most recently added comes first
// (QMultiMap::insert puts a new item before its equals, replace takes the first one).
using DataList = QMultiMap<QString, DataItem>;

struct DataItem
{
    QString value;
    QMap<QString, QString> attributes;
    DataList children;

    DataItem() = default;
    // Implicit on purpose: a plain value is the common case.
    DataItem(const QString& text) : value(text) {} // NOLINT(google-explicit-constructor)
};

class VaxmorInfo
{
public:
    VaxmorInfo();
    // Cheap to copy: the list is implicitly shared.
    VaxmorInfo(const VaxmorInfo& other) = default;
    VaxmorInfo& operator=(const VaxmorInfo& other) = default;
    virtual ~VaxmorInfo();

    // The base has no file of its own; the XML record classes read and write theirs.
    virtual bool read(QIODevice* device);
    virtual bool write(QIODevice* device);
    virtual QString name() const;

    QString id() const;
    // A fresh identity, for a copy that must not share its original's.
    void createNewId();
    // Every item goes; the identity stays.
    void clear();

    // True after a read that met damaged XML past the root's start tag: the items read so far are
    // kept, but the file holds more than the record, so the record must not be written over it.
    bool isPartial() const { return m_partial; }
    // What the last read found wrong with the file (why it was refused or where it is damaged);
    // empty after a clean read.
    const QString& readProblem() const { return m_readProblem; }

    const DataList& dataList() const { return m_data; }

protected:
    // The patterns the typed accessors of the derived records are built from.
    void setValue(const QString& key, const QString& text);
    // The first item of the key, or null.
    const DataItem* item(const QString& key) const;
    // Positions 1..n in the attribute named attributeName, values with six decimals.
    void setNumberList(const QString& key, const QString& attributeName, const QList<double>& numbers);
    QList<double> numberList(const QString& key, const QString& attributeName) const;

    void setPartial(bool partial) { m_partial = partial; }
    void setReadProblem(const QString& problem) { m_readProblem = problem; }

    DataList m_data;

private:
    bool m_partial = false;
    QString m_readProblem;
};
} // namespace VaxmorInfo

namespace VaxmorInfoXML
{
// Writes the list under a root named docType with the format version. A QFile that is not open
// yet is replaced as a whole through a temporary file beside it (synced, then renamed), so a power
// cut leaves either the old file or the new one. The device is closed afterwards. False when the
// device cannot be opened or a write fails.
bool write(QIODevice* device, const VaxmorInfo::DataList& list, const QString& docType, const QString& formatVersion);

// Replaces the file with the bytes the same way: temporary file, sync, rename, sync of the folder.
// Touches no Qt object but its own, so it may run on a thread of its own.
bool replaceFileWith(const QString& path, const QByteArray& bytes);

// Adds the file's items to *list (the file's "ID" replaces the list's). False, list unchanged, for
// a device that cannot be opened, another root element or format version. Damaged XML after the
// root's start tag (elements nested too deep among it) keeps what was read, gives true and sets
// *partial when given. *problem, when given, says what was wrong, or is empty.
bool read(QIODevice* device, VaxmorInfo::DataList* list, const QString& baseElement, bool* partial = nullptr,
          QString* problem = nullptr);
} // namespace VaxmorInfoXML
