// The binding of the key-manager client library, and the sequence that every operation on it follows: the gate of the
// latched status, the entry point, the caller's arguments, one traced call, and the mapping of its status.
#pragma once

#include "base/text.h"
#include "cnatree/library_files.h"
#include "frame/guarded.h"
#include "platform/mgmt_client.h"
#include "queries/work_list.h"

#include <rized/key_manager.h>

#include <tuple>
#include <type_traits>
#include <utility>

namespace rized {

enum class OperationKind {
    Plain,
    List, ///< may be repeated after the library found a list too short
};

/// An entry point of the client library, by its name and type.
template <typename Function>
struct ClientEntry {
    const char* name;
};

#define TVNSEC_ENTRY(function) (rized::ClientEntry<decltype(function)>{#function})

/// Runs the gate and finds the entry point. On failure the status is the operation's.
RM_STATUS admitOperation(const char* entryName, OperationKind kind, void*& address);

void traceClientCall(const char* entryName);

/// Traces and latches the library's status, and maps it.
RM_STATUS concludeClientCall(int32_t status, OperationKind kind);

/// The parameter types of an entry point.
template <typename Function>
struct EntryParameters;

template <typename Result, typename... Parameters>
struct EntryParameters<Result(Parameters...)> {
    using Types = std::tuple<Parameters...>;
};

/// What the entry point gets for one of the caller's arguments, for a parameter of type `Parameter`. The library opens
/// a file by its name itself, as root, so a name (a `const char*` parameter) is given only as a PrivateName, and a
/// PrivateName only as a name: a text there, a literal, an array or a string's characters, would be a caller's name.
/// (A `char*` is room to be filled in, and no name.)
template <typename Parameter, typename Argument>
requires(std::is_same_v<Parameter, const char*> ==
         std::is_same_v<Argument, PrivateName>) auto passedOn(const Argument& argument)
{
    if constexpr (std::is_same_v<Argument, PrivateName>) {
        return argument.reached().c_str();
    } else {
        return argument;
    }
}

/// Runs `body(call)`, where `call(arguments...)` is the entry point, with its status mapped.
template <typename Function, typename Body>
RM_STATUS clientOperation(ClientEntry<Function> entry, bool argumentsValid, Body body,
                          OperationKind kind = OperationKind::Plain)
{
    return guarded([&]() -> RM_STATUS {
        void* address = nullptr;
        if (const RM_STATUS status = admitOperation(entry.name, kind, address); status != RM_STATUS_OK)
            return status;
        if (!argumentsValid)
            return RM_STATUS_ERROR_PARAMETER_VALUE;
        return body([&](const auto&... arguments) {
            traceClientCall(entry.name);
            using Parameters = typename EntryParameters<Function>::Types;
            const auto call = [&]<size_t... Index>(std::index_sequence<Index...>)
            {
                return reinterpret_cast<Function*>(address)(
                    passedOn<std::tuple_element_t<Index, Parameters>>(arguments)...);
            };
            return concludeClientCall(call(std::index_sequence_for<decltype(arguments)...>{}), kind);
        });
    });
}

/// What a list operation leaves in the caller's count, from the count that the library reported.
uint32_t countAfterCall(RM_STATUS status, uint32_t reported, uint32_t room);

/// An operation whose last two arguments are a count and an array of `Item`; `leading` come before them.
/// `convert(to, from)` fills one of the caller's entries, and returns false to leave the item out.
template <typename Item, typename Function, typename Entry, typename Convert, typename... Leading>
RM_STATUS clientList(ClientEntry<Function> entry, bool leadingValid, uint32_t* count, Entry* entries, Convert convert,
                     Leading... leading)
{
    const auto body = [&](auto call) {
        const auto items = allocateZeroed<Item>(size_t{*count} * sizeof(Item));
        if (!items)
            return RM_STATUS_ERROR_MALLOC;

        uint32_t reported = *count;
        const RM_STATUS status = call(leading..., &reported, items.get());
        *count = countAfterCall(status, reported, *count);
        if (status == RM_STATUS_OK) {
            uint32_t stored = 0;
            for (const Item& item : std::span{items.get(), *count})
                stored += convert(entries[stored], item) ? 1 : 0;
            *count = stored;
        }
        return status;
    };
    const bool valid = leadingValid && count != nullptr && entries != nullptr && *count != 0;
    return clientOperation(entry, valid, body, OperationKind::List);
}

inline bool hasText(const char* text)
{
    return text != nullptr && *text != '\0';
}

/// What the library is to read: once the gate is passed and the arguments are valid, it gets root's private copy of
/// `path`, or a name that leads to no file where that cannot be read through root's links alone, and answers for it.
inline FileToRead fileForTheLibrary(const char* path)
{
    return FileToRead::answeredByTheLibrary(path != nullptr ? path : "");
}

/// What the library is to write: it writes in a private directory beside `path`, and the file is then moved there. A
/// place where nothing can be made, or no file to move after a success, is a bad argument.
inline FileToWrite fileFromTheLibrary(const char* path)
{
    return FileToWrite{path != nullptr ? path : "", RM_STATUS_ERROR_PARAMETER_VALUE, {}, kAnyLength};
}

/// False for a null text and for one that does not fit: cut short, it could name something else.
template <size_t Size>
bool storeText(TvnSecText<Size>& record, const char* text)
{
    record = {};
    if (text == nullptr || !copyText(record.text, text))
        return false;
    record.length = fieldText(record.text).size();
    return true;
}

template <size_t Size>
std::string_view textOf(const TvnSecText<Size>& record)
{
    return {record.text, std::min<size_t>(record.length, Size)};
}

} // namespace rized
