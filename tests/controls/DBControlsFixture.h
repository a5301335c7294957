/*
 * Test base that builds its own song library file and a data module opened on it, with scripted
 * services, and reads the current song's name and the stored song count.
 */
#pragma once

#include "data/TDM1.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/TestLibrary.h"

#include <gtest/gtest.h>

// A real data module over a song database of its own, with scripted platform services.
class DBControlsFixture : public ::testing::Test {
protected:
    explicit DBControlsFixture(const std::vector<Song>& songs = {TestLibrary::Song("Amazing Grace"),
                                                                 TestLibrary::Song("Be Still"),
                                                                 TestLibrary::Song("Come Thou Fount")})
        : library(songs), dm([this] { return library.ConnectionString(); }) {
        dm.DataModuleCreate();
    }

    QString currentName() const { return dm.SongQuery->FieldByName(QStringLiteral("Name")).AsString(); }
    // Counts rows in the file itself, bypassing the dataset, so only stored changes show.
    int songCount() const { return library.Scalar(QStringLiteral("select count(*) from Songs")).toInt(); }

    ScriptedServices services;
    TestLibrary library;
    TDM1 dm;
};
