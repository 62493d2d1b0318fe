// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Records the page reads straight from the core's memory. A record's layout
// is made from its table of fields alone, and the same table gives the page
// the descriptor it decodes by, so the order of the fields lives in one
// place. A call's answer is one batch: lists of records and the bytes their
// texts stand in.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

enum class FieldKind : std::int32_t {
    // An int32.
    Int = 1,
    // A float64, at an offset of a multiple of 8.
    Place = 2,
    // UTF-8, as an int32 offset and byte length into the batch's bytes.
    Text = 3,
    // Raw bytes, held the same way.
    Bytes = 4,
};

// A run of the batch's bytes.
struct ByteRange
{
    std::size_t offset = 0;
    std::size_t length = 0;
};

struct FieldLayout
{
    const char *name;
    FieldKind kind;
    int offset;
};

class RecordLayout
{
public:
    const char *name() const { return m_name; }
    const std::vector<FieldLayout> &fields() const { return m_fields; }
    int stride() const { return (m_size + 7) / 8 * 8; }
    // The record's place among all records, as the page's lists name it.
    int id() const { return m_id; }
    // Every record, in the order they were made.
    static std::vector<const RecordLayout *> &all()
    {
        static std::vector<const RecordLayout *> records;
        return records;
    }

protected:
    explicit RecordLayout(const char *name)
        : m_name(name)
        , m_id(int(all().size()))
    {
        all().push_back(this);
    }
    RecordLayout(const RecordLayout &) = delete;
    RecordLayout &operator=(const RecordLayout &) = delete;

    int add(const char *name, FieldKind kind)
    {
        const int align = kind == FieldKind::Place ? 8 : 4;
        const int offset = (m_size + align - 1) / align * align;
        m_size = offset + (kind == FieldKind::Int ? 4 : 8);
        m_fields.push_back({ name, kind, offset });
        return offset;
    }

private:
    const char *m_name;
    int m_id;
    int m_size = 0;
    std::vector<FieldLayout> m_fields;
};

class Batch;

// A record of values of type T: each field's name and how it is read from T.
// The kind follows from what the reader gives: an int, a double, a text or a
// range of the batch's bytes.
template<class T>
class Record : public RecordLayout
{
public:
    struct Field
    {
        Field(const char *name, int (*get)(const T &))
            : name(name)
            , kind(FieldKind::Int)
            , integer(get)
        {
        }
        Field(const char *name, double (*get)(const T &))
            : name(name)
            , kind(FieldKind::Place)
            , place(get)
        {
        }
        Field(const char *name, std::string_view (*get)(const T &))
            : name(name)
            , kind(FieldKind::Text)
            , text(get)
        {
        }
        Field(const char *name, ByteRange (*get)(const T &))
            : name(name)
            , kind(FieldKind::Bytes)
            , bytes(get)
        {
        }
        const char *name;
        FieldKind kind;
        int (*integer)(const T &) = nullptr;
        double (*place)(const T &) = nullptr;
        std::string_view (*text)(const T &) = nullptr;
        ByteRange (*bytes)(const T &) = nullptr;
    };

    Record(const char *name, std::initializer_list<Field> fields)
        : RecordLayout(name)
        , m_fields(fields)
    {
        for (Field &f : m_fields)
            m_offsets.push_back(add(f.name, f.kind));
    }

private:
    friend class Batch;
    std::vector<Field> m_fields;
    std::vector<int> m_offsets;
};

// One call's answer. Its header, which the page reads first, is int32s: the
// address and length of the bytes, the number of lists, then for each list
// its record's id, its count and its address.
class Batch
{
public:
    // Empties it; its texts go to its own bytes again.
    void clear()
    {
        // What was allocated stays for the next answer: one comes per pointer move.
        for (const int record : m_order) {
            m_lists[std::size_t(record)].words.clear();
            m_lists[std::size_t(record)].count = 0;
        }
        m_order.clear();
        m_text.clear();
        m_area = nullptr;
        m_areaSize = 0;
    }
    // Byte ranges are of this area of the caller's instead, which holds no text.
    void useBytes(const std::uint8_t *area, std::size_t size)
    {
        m_area = area;
        m_areaSize = size;
    }

    template<class T>
    void add(const Record<T> &record, const T &value)
    {
        List &list = listOf(record);
        const std::size_t at = list.words.size() * 8;
        list.words.resize(list.words.size() + std::size_t(record.stride()) / 8);
        auto *to = reinterpret_cast<unsigned char *>(list.words.data()) + at;
        for (std::size_t i = 0; i < record.m_fields.size(); ++i) {
            const auto &f = record.m_fields[i];
            unsigned char *field = to + record.m_offsets[i];
            switch (f.kind) {
            case FieldKind::Int: {
                const std::int32_t v = f.integer(value);
                std::memcpy(field, &v, sizeof v);
                break;
            }
            case FieldKind::Place: {
                const double v = f.place(value);
                std::memcpy(field, &v, sizeof v);
                break;
            }
            case FieldKind::Text: {
                const std::string_view text = f.text(value);
                putRange(field, { m_text.size(), text.size() });
                m_text.append(text);
                break;
            }
            case FieldKind::Bytes:
                putRange(field, f.bytes(value));
                break;
            }
        }
        ++list.count;
    }

    // The header, valid until the batch changes.
    const std::int32_t *header()
    {
        const bool own = !m_area;
        m_header.assign({ address(own ? reinterpret_cast<const std::uint8_t *>(m_text.data()) : m_area),
                          std::int32_t(own ? m_text.size() : m_areaSize), std::int32_t(m_order.size()) });
        for (const int record : m_order) {
            const List &list = m_lists[std::size_t(record)];
            m_header.insert(m_header.end(), { record, list.count, address(list.words.data()) });
        }
        return m_header.data();
    }

private:
    struct List
    {
        std::int32_t count = 0;
        std::vector<std::uint64_t> words;
    };

    static std::int32_t address(const void *p) { return std::int32_t(reinterpret_cast<std::uintptr_t>(p)); }
    static void putRange(unsigned char *to, ByteRange r)
    {
        const std::int32_t v[2] = { std::int32_t(r.offset), std::int32_t(r.length) };
        std::memcpy(to, v, sizeof v);
    }

    List &listOf(const RecordLayout &record)
    {
        const auto id = std::size_t(record.id());
        if (m_lists.size() <= id)
            m_lists.resize(id + 1);
        if (!m_lists[id].count)
            m_order.push_back(record.id());
        return m_lists[id];
    }

    // By record id; m_order the ids of this answer's lists, in the order of their first record.
    std::vector<List> m_lists;
    std::vector<int> m_order;
    std::string m_text;
    const std::uint8_t *m_area = nullptr;
    std::size_t m_areaSize = 0;
    std::vector<std::int32_t> m_header;
};
