/*
 * Holds the editing operations on a controller configuration: adding and deleting signal groups,
 * blocks, triggers and traffic-light objects, and wiring block outputs to the lamps of signal
 * heads. Each deletion first drops the references other items hold to the doomed item, such as
 * directions in objects and other groups, output owners, head outputs and trigger references, and
 * only then deletes it. Group changes keep the conflict matrix sized to the direction count. Every
 * wiring change ends in CleanUpWiring, which takes a newly wired output off the heads of other
 * groups and clears Owner on outputs that no head of their owning group uses any more.
 */
#include "controller/VantorConfig.h"

#include "models/VantorModels.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace vantor {

// Takes the standard offset, without daylight saving, at the current moment, converted from
// seconds to minutes. An invalid system zone gives offset 0 and the id "UTC".
ConfigTimeZone SystemTimeZone()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const int offset = zone.isValid() ? zone.standardTimeOffset(QDateTime::currentDateTimeUtc()) / 60 : 0;
    // The sign is written separately so that hours and minutes are both padded from a non-negative
    // value. For example, -330 minutes gives "(UTC-05:30)" followed by the zone id.
    const int magnitude = std::abs(offset);
    const QString name = QStringLiteral("(UTC%1%2:%3) %4")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
                             .arg(magnitude % 60, 2, 10, QLatin1Char('0'))
                             .arg(QString::fromUtf8(zone.isValid() ? zone.id() : QByteArray("UTC")));
    return {offset, name.toStdString()};
}

TVantorConfig::TVantorConfig() = default;

TVantorConfig::~TVantorConfig()
{
    // The destructor clears through Clear so the same deletion order applies.
    Clear();
}

void TVantorConfig::Clear()
{
    // Objects first: they refer to directions; groups before blocks: heads refer to
    // outputs.
    Objects.Clear();
    Groups.Clear();
    Blocks.Clear();
    Triggers.Clear();
    Tables.Clear();
}

// ---- signal groups ---------------------------------------------------------------------

TTrendGroup *TVantorConfig::AddGroup(GroupKind kind)
{
    TTrendGroup *group = Groups.Append(CreateTrendGroup(kind));
    // The new group may bring its own directions. The matrix grows to match, and the new rows and
    // columns get the default relation and time 2.
    Conflicts.Resize(DirectionCount());
    return group;
}

void TVantorConfig::DeleteGroup(TTrendGroup *group)
{
    // Null pointers and groups not in this configuration are ignored.
    if (!group || !Groups.Contains(group))
        return;
    // Only directions the group owns go away with it. A section's or panel's own list
    // holds references to other groups' directions: those stay followed by the rest.
    if (group->HasOwnDirections())
        for (TTrendGroup *other : Groups)
            if (other != group && !other->HasOwnDirections())
                for (TTrend *direction : group->Directions)
                    other->RemoveDirectionRef(direction);
    // Outputs owned by the deleted group lose their owner, so they count as free for wiring again.
    for (TController *block : Blocks)
        for (TControllerOutput *output : block->Outputs)
            if (output->Owner == group)
                output->Owner = nullptr;

    // Row indices are gathered while the group is still in Groups, because DirectionIndex can only
    // find its directions then. RemoveDirections drops those rows and columns so the remaining
    // pairs keep their relations. Resize then matches the new direction count.
    std::vector<int> rows;
    if (group->HasOwnDirections()) {
        for (TTrend *direction : group->Directions) {
            for (TSOObject *object : Objects)
                object->RemoveDirection(direction);
            if (const int index = DirectionIndex(direction); index >= 0)
                rows.push_back(index);
        }
    }
    Groups.DeleteItem(group);
    Conflicts.RemoveDirections(rows);
    Conflicts.Resize(DirectionCount());
    for (TSOObject *object : Objects)
        object->SortDirections();
}

void TVantorConfig::SetHeadCount(TTrendGroup *group, int count)
{
    if (!group)
        return;
    group->SetHeadCount(count);
    CleanUpWiring(nullptr);
}

// Negative counts become 0. When heads are removed, AlarmCount is pulled below the new count. For
// example, going from 4 heads to 2 with AlarmCount 3 gives 1; going from 4 to 3 with AlarmCount 1
// gives 0.
void TVantorConfig::ChangeHeadCount(TTrendGroup *group, int count)
{
    if (!group)
        return;
    count = std::max(count, 0);
    const int before = group->HeadCount();
    SetHeadCount(group, count);
    if (count < before) {
        if (group->AlarmCount >= count)
            group->AlarmCount = std::max(count - 1, 0);
        else if (group->AlarmCount > 0)
            --group->AlarmCount;
    }
}

// Clamps into 0..HeadCount-1. With 3 heads, 5 gives 2 and -1 gives 0. With no heads the result is
// 0.
void TVantorConfig::ChangeAlarmCount(TTrendGroup *group, int count)
{
    if (!group)
        return;
    group->AlarmCount = count < group->HeadCount() ? std::max(count, 0) : std::max(group->HeadCount() - 1, 0);
}

// ---- blocks ------------------------------------------------------------------------------

TController *TVantorConfig::AddBlock(const TVantorModel &model)
{
    // Connections name blocks by ID, so a new block never takes an ID another block
    // has (after a deletion the new count may be one of them).
    std::int32_t id = Blocks.Count() + 1;
    // For example, with blocks of IDs 1 and 3 left after deleting 2, the count gives 3, which is
    // taken, so the maximum 3 plus one gives 4.
    if (Blocks.FindById(id) != nullptr) {
        for (const TController *block : Blocks)
            id = std::max(id, block->ID);
        ++id;
    }
    return Blocks.Append(std::make_unique<TController>(model.Clone(), id, &Groups));
}

void TVantorConfig::DeleteBlock(TController *block)
{
    if (!block || !Blocks.Contains(block))
        return;
    // Every lamp fed by any output of this block is unwired before deletion, so no head keeps an
    // output of the deleted block.
    for (TTrendGroup *group : Groups)
        for (TSemaphoreObject *head : group->Heads)
            for (int lamp = 0; lamp < kLampPositionCount; ++lamp)
                if (TControllerOutput *output = head->Output(lamp); output && output->Block == block)
                    head->SetOutput(lamp, nullptr);
    Blocks.DeleteItem(block);
}

// ---- wiring --------------------------------------------------------------------------------

namespace {

// The monitoring a freshly wired output gets from the lamp it feeds: red lamps red
// monitoring alone, green and tram lamps green monitoring alone, each only where the
// group's signal-group type allows it; the yellow lamp changes nothing.
void ApplyMonitoringDefaults(TControllerOutput &output, const TTrendGroup &group, int lampPos)
{
    const int type = group.SigGroupType();
    TVantorModelOutput &settings = *output.ModelOutput;
    if (lampPos == kLampRed || lampPos == kLampTramLower) {
        settings.RedControl = AllowsRedMonitoring(type);
        settings.GreenControl = false;
    } else if (lampPos >= kLampGreen && lampPos <= kLampTramRight) {
        settings.RedControl = false;
        settings.GreenControl = AllowsGreenMonitoring(type);
    }
}

} // namespace

void TVantorConfig::Wire(TSemaphoreObject *head, int lampPos, TControllerOutput *output)
{
    // The head must have a lamp at lampPos. Owner is set before CleanUpWiring so the cleanup keeps
    // the output in this group and removes it from heads of other groups. Several lamps of the
    // same group may share one output.
    if (!head || !output || !head->HasLamp(lampPos))
        return;
    output->Owner = head->Group();
    head->SetOutput(lampPos, output);
    ApplyMonitoringDefaults(*output, *head->Group(), lampPos);
    CleanUpWiring(output);
}

void TVantorConfig::UnwireLamp(TSemaphoreObject *head, int lampPos)
{
    if (!head || !head->Output(lampPos))
        return;
    head->SetOutput(lampPos, nullptr);
    // If this lamp was the output's last use, the cleanup clears its Owner.
    CleanUpWiring(nullptr);
}

void TVantorConfig::UnwireOutput(TControllerOutput *output)
{
    if (!output || !output->Owner)
        return;
    // Only the owner's heads are searched, which relies on CleanUpWiring keeping each output on
    // heads of its owner's group alone.
    for (TSemaphoreObject *head : output->Owner->Heads)
        for (int lamp = 0; lamp < kLampPositionCount; ++lamp)
            if (head->Output(lamp) == output)
                head->SetOutput(lamp, nullptr);
    CleanUpWiring(nullptr);
}

// Wires the head's lamps, in the order of head->Lamps, to consecutive outputs starting at first.
// It fails without any change when the run passes the end or any output in it already has an
// owner. For example, with 8 outputs, a 3-lamp head at index 4 takes outputs 4, 5 and 6, while one
// at index 6 is refused because 6+3 > 8.
bool TVantorConfig::WireHead(TSemaphoreObject *head, TControllerOutput *first)
{
    if (!head || !first || !first->Block)
        return false;
    const TController &block = *first->Block;
    const int start = block.Outputs.IndexOf(first);
    const int lamps = head->LampCount();
    if (start < 0 || start + lamps > block.Outputs.Count())
        return false;
    for (int i = 0; i < lamps; ++i)
        if (block.Outputs[start + i]->Owner)
            return false;
    int next = start;
    for (const TSemaphoreOut *lamp : head->Lamps) {
        TControllerOutput *output = block.Outputs[next++];
        output->Owner = head->Group();
        head->SetOutput(lamp->LampPos, output);
        ApplyMonitoringDefaults(*output, *head->Group(), lamp->LampPos);
        CleanUpWiring(output);
    }
    return true;
}

// Counts lamp positions on the owner's heads that this output feeds; an output without an owner
// counts 0.
int TVantorConfig::OutputUseCount(const TControllerOutput *output) const
{
    if (!output || !output->Owner)
        return 0;
    int count = 0;
    for (const TSemaphoreObject *head : output->Owner->Heads)
        for (int lamp = 0; lamp < kLampPositionCount; ++lamp)
            count += head->Output(lamp) == output ? 1 : 0;
    return count;
}

void TVantorConfig::CleanUpWiring(TControllerOutput *wired)
{
    if (wired) {
        for (TTrendGroup *group : Groups) {
            if (group == wired->Owner)
                continue;
            for (TSemaphoreObject *head : group->Heads)
                for (int lamp = 0; lamp < kLampPositionCount; ++lamp)
                    if (head->Output(lamp) == wired)
                        head->SetOutput(lamp, nullptr);
        }
    }
    // The second pass runs on every call, including with nullptr, and frees any owned output that
    // no lamp uses any more.
    for (TController *block : Blocks)
        for (TControllerOutput *output : block->Outputs)
            if (output->Owner && OutputUseCount(output) == 0)
                output->Owner = nullptr;
}

// ---- triggers ------------------------------------------------------------------------------

TTrigger *TVantorConfig::AddTrigger()
{
    return Triggers.Append(std::make_unique<TTrigger>());
}

void TVantorConfig::DeleteTrigger(TTrigger *trigger)
{
    // Groups and objects drop their references to the trigger before it is deleted.
    if (!trigger || !Triggers.Contains(trigger))
        return;
    for (TTrendGroup *group : Groups)
        group->RemoveTriggerRef(trigger);
    for (TSOObject *object : Objects)
        object->ForgetTrigger(trigger);
    Triggers.DeleteItem(trigger);
}

// ---- traffic-light objects -----------------------------------------------------------------

TSOObject *TVantorConfig::AddObject()
{
    return Objects.Append(std::make_unique<TSOObject>(&Groups));
}

TSOObject *TVantorConfig::NewObject()
{
    TSOObject *object = AddObject();
    // The number in the name and RevurNumber is the count after appending, so the third object
    // gets 3.
    object->Name = "Новый светофорный объект " + std::to_string(Objects.Count());
    object->RevurNumber = Objects.Count();
    object->Enabled = true;
    return object;
}

void TVantorConfig::DeleteObject(TSOObject *object)
{
    if (!object || !Objects.Contains(object))
        return;
    // Only directions that point back to this object are detached; other directions in its list
    // keep their SOObject.
    for (TTrend *direction : object->Directions)
        if (direction->SOObject == object)
            direction->SOObject = nullptr;
    Objects.DeleteItem(object);
}

} // namespace vantor
