#pragma once
// The linked-object base of the Sollo-4 schedules.
//
// A TLinkedObject (a day plan, a week plan) owns a list of items; an item may link
// to another linked object (a week-plan day links to a day plan). The links keep
// the use counts of the objects they point to: setting, replacing or clearing a
// link, and destroying an item, adjust them, so an object whose use count is 0 is
// referred to by no item and may be deleted.

#include <QString>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantor::sollo {

// A schedule operation refused with a message for the engineer ("Free day is
// missing.", the free-date errors, the conversion error).
class ESolloError : public std::runtime_error {
public:
    explicit ESolloError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString Text() const { return QString::fromUtf8(what()); }
};

class TLinkedObject;

class TLinkedObjItem {
public:
    TLinkedObjItem() = default;
    virtual ~TLinkedObjItem(); // releases its link
    TLinkedObjItem(const TLinkedObjItem &) = delete;
    TLinkedObjItem &operator=(const TLinkedObjItem &) = delete;

    // Bytes of the item's data block: 4 here, 2 for a day-plan item, 1 for a
    // week-plan day.
    virtual int DataSize() const { return 4; }
    // The data block as a whole (its first DataSize() bytes count).
    virtual std::vector<unsigned char> Data() const;
    virtual void SetData(const std::vector<unsigned char> &data);

    TLinkedObject *Link() const { return link_; }
    // Moves one use from the old linked object to the new one (either may be none).
    void SetLink(TLinkedObject *link);

private:
    TLinkedObject *link_ = nullptr;
    std::vector<unsigned char> data_ = std::vector<unsigned char>(4, 0);
};

class TLinkedObject {
public:
    explicit TLinkedObject(const QString &name = {}) : name_(name) {}
    virtual ~TLinkedObject() = default;
    TLinkedObject(const TLinkedObject &) = delete;
    TLinkedObject &operator=(const TLinkedObject &) = delete;

    // The class name used in the conversion error ("TRodadodDayPlan").
    virtual QString ClassName() const { return QStringLiteral("TLinkedObject"); }

    const QString &Name() const { return name_; }
    void SetName(const QString &name) { name_ = name; }
    int UseCount() const { return useCount_; }

    int Count() const { return static_cast<int>(items_.size()); }
    TLinkedObjItem *Item(int index) const { return items_[static_cast<std::size_t>(index)].get(); }
    int IndexOf(const TLinkedObjItem *item) const;

    // Whether an item may be inserted after the item at `position` (the base
    // always allows it).
    virtual bool CanInsertAfter(int position) const;
    // Copies name, use count and items (data and links) from another object of the
    // same class; anything else raises "Не могу значение %s присвоить %s".
    virtual void Assign(const TLinkedObject *source);
    // Creates an item with the given data and link behind `position` (at the end
    // when the position is the last one or beyond, at the front below 0). Nothing
    // when CanInsertAfter refuses.
    virtual TLinkedObjItem *InsertAfter(int position, const std::vector<unsigned char> &data,
                                        TLinkedObject *link);

    // Deletes the item (and its link's use).
    void Delete(int index);
    void Clear() { items_.clear(); }

protected:
    // An item of this object's item class.
    virtual std::unique_ptr<TLinkedObjItem> CreateItem() const;
    std::vector<std::unique_ptr<TLinkedObjItem>> &Items() { return items_; }

private:
    friend class TLinkedObjItem;

    QString name_;
    int useCount_ = 0;
    std::vector<std::unique_ptr<TLinkedObjItem>> items_;
};

} // namespace vantor::sollo
