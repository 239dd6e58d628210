// Calls an export with one of its pointer arguments null and the others as valid as one value for each type can be.
// A table of rows, one for every export, sits in a file per area; null_arguments_test.cpp runs them all.
//
//     const Table kDumpRows{
//         {NULLS(LRM_GetDumpRetentionCount)},
//         // A null list asks for the count alone, which is read from the directory.
//         {NULLS(LRM_GetDumpFileNames), .statuses = {{1, 0}}, .quiet = false},
//     };
#pragma once

#include "support/host.h"

#include <rized/rized.h>

#include <cstdint>
#include <initializer_list>
#include <list>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace rized::test::nulls {

// Makes the arguments of one call. The pointer at `nullAt`, counted from 0 among the pointer arguments, is null.
class Arguments {
public:
    Arguments(HBA_NAME port, uint32_t number, unsigned nullAt) : port_{port}, number_{number}, nullAt_{nullAt} {}

    template <typename Result, typename... Types>
    int64_t call(Result (*entryPoint)(Types...))
    {
        // A braced list is evaluated from left to right, so the pointers are counted in their order.
        std::tuple<Types...> arguments{argument<Types>()...};
        if constexpr (std::is_void_v<Result>) {
            std::apply(entryPoint, arguments);
            return 0;
        } else if constexpr (std::is_pointer_v<Result>) {
            return std::apply(entryPoint, arguments) == nullptr ? 0 : 1;
        } else {
            return static_cast<int64_t>(std::apply(entryPoint, arguments));
        }
    }

private:
    static constexpr uint32_t kRoom = 4096; // in words

    template <typename Callback>
    struct Ignored;
    template <typename Result, typename... Types>
    struct Ignored<Result (*)(Types...)> {
        static Result call(Types...)
        {
            if constexpr (!std::is_void_v<Result>)
                return Result{};
        }
    };

    template <typename Type>
    Type argument()
    {
        if constexpr (std::is_same_v<Type, HBA_NAME>) {
            return port_;
        } else if constexpr (std::is_pointer_v<Type>) {
            if (pointers_++ == nullAt_)
                return nullptr;
            if constexpr (std::is_function_v<std::remove_pointer_t<Type>>)
                return &Ignored<Type>::call;
            else if constexpr (std::is_same_v<Type, const char*>)
                return "x";
            else if constexpr (std::is_same_v<Type, const wchar_t*>)
                return L"x";
            else
                return static_cast<Type>(record(std::is_same_v<Type, uint32_t*> ? kRoom : 1));
        } else if constexpr (std::is_class_v<Type>) {
            return Type{};
        } else {
            return static_cast<Type>(number_);
        }
    }

    // Zeros, but for the first word: the room of a list, or a size.
    void* record(uint32_t firstWord)
    {
        std::vector<uint32_t>& words = records_.emplace_back(4 * kRoom);
        words[0] = firstWord;
        return words.data();
    }

    HBA_NAME port_;
    uint32_t number_;
    unsigned nullAt_;
    unsigned pointers_ = 0;
    std::list<std::vector<uint32_t>> records_;
};

template <typename Result, typename... Types>
constexpr unsigned pointerCount(Result (*)(Types...))
{
    return (0U + ... + (std::is_pointer_v<Types> ? 1U : 0U));
}

template <auto entryPoint>
int64_t callWith(Arguments& arguments)
{
    return arguments.call(entryPoint);
}

struct Row {
    const char* name;
    int64_t (*call)(Arguments&);
    unsigned pointers;
    // The statuses that differ from `status`, by the pointer's place among the pointer arguments.
    std::vector<std::pair<unsigned, int64_t>> statuses = {};
    // What a null gives: 4 ("Invalid Argument"), or what a function that returns no status returns (0 for none).
    int64_t status = RM_STATUS_ERROR_ARG;
    // The port or function that the call names: the first board's port, unless the null is reached only for
    // another kind.
    HBA_NAME (*port)() = [] { return portName(0); };
    uint32_t number = 1; // for every numeric argument
    // Whether the null is answered before any call into the platform, as it is wherever a null has no documented
    // place of its own among the steps.
    bool quiet = true;
    // What the call needs to have happened before it in the same process, such as a library loaded. What it sends
    // is not counted.
    void (*prepare)() = nullptr;
};

// Registers a table of rows for the test.
class Table {
public:
    Table(std::initializer_list<Row> rows);
    static const std::vector<const Table*>& all();
    const std::vector<Row>& rows() const { return rows_; }

private:
    std::vector<Row> rows_;
};

} // namespace rized::test::nulls

// clang-format off
// Designated, so that a row can name the fields in which it differs.
#define NULLS(function)                                                                                                \
    .name = #function, .call = &rized::test::nulls::callWith<function>,                                                \
    .pointers = rized::test::nulls::pointerCount(function)
// clang-format on
