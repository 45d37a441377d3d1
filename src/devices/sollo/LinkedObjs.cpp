/*
 * Implements items and item lists of linked objects. An item keeps a data block that is padded or
 * cut to DataSize(), and SetLink moves one use from the old link target to the new one. A
 * TLinkedObject owns its items through unique_ptr, so deleting or clearing items runs their
 * destructors, which release their links.
 */
#include "devices/sollo/LinkedObjs.h"

#include <algorithm>
#include <typeinfo>

namespace vantor::sollo {

TLinkedObjItem::~TLinkedObjItem()
{
    // Clearing the link gives back the target's use, so erasing an item keeps the use counts
    // right.
    SetLink(nullptr);
}

std::vector<unsigned char> TLinkedObjItem::Data() const
{
    std::vector<unsigned char> data = data_;
    // Zero padding covers subclasses whose DataSize() differs from the 4 bytes that data_ starts
    // with.
    data.resize(static_cast<std::size_t>(DataSize()), 0);
    return data;
}

void TLinkedObjItem::SetData(const std::vector<unsigned char> &data)
{
    // Example: with DataSize 2, input {1,2,3} is stored as {1,2} and input {5} as {5,0}.
    data_.assign(static_cast<std::size_t>(DataSize()), 0);
    std::copy_n(data.begin(), std::min(data.size(), data_.size()), data_.begin());
}

void TLinkedObjItem::SetLink(TLinkedObject *link)
{
    if (link == link_)
        return;
    // The use count never drops below 0.
    if (link_ && link_->useCount_ > 0)
        --link_->useCount_;
    link_ = link;
    if (link_)
        ++link_->useCount_;
}

int TLinkedObject::IndexOf(const TLinkedObjItem *item) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

bool TLinkedObject::CanInsertAfter(int) const
{
    return true;
}

void TLinkedObject::Assign(const TLinkedObject *source)
{
    if (!source || typeid(*source) != typeid(*this))
        throw ESolloError(QStringLiteral("Не могу значение %1 присвоить %2")
                              .arg(source ? source->ClassName() : QStringLiteral("nil"), ClassName()));
    if (source == this)
        return;
    // The use count is copied from the source, while the copied links add uses to their targets,
    // not to this object.
    useCount_ = source->useCount_;
    name_ = source->name_;
    items_.clear();
    for (const auto &item : source->items_) {
        auto copy = CreateItem();
        copy->SetData(item->Data());
        copy->SetLink(item->Link());
        items_.push_back(std::move(copy));
    }
}

TLinkedObjItem *TLinkedObject::InsertAfter(int position, const std::vector<unsigned char> &data,
                                           TLinkedObject *link)
{
    if (!CanInsertAfter(position))
        return nullptr;
    auto item = CreateItem();
    item->SetData(data);
    item->SetLink(link);
    // Example with 3 items: position 1 inserts at 2, position 5 inserts at 3 (the end), and
    // position -4 inserts at 0.
    const int at = std::clamp(position + 1, 0, Count());
    return items_.insert(items_.begin() + at, std::move(item))->get();
}

void TLinkedObject::Delete(int index)
{
    // The index must be a valid item index.
    items_.erase(items_.begin() + index);
}

std::unique_ptr<TLinkedObjItem> TLinkedObject::CreateItem() const
{
    return std::make_unique<TLinkedObjItem>();
}

} // namespace vantor::sollo
