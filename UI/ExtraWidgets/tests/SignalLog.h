// Records the signals of a value model in the order they come.
#pragma once

#include <Pellix/Model.h>

#include <string>
#include <vector>

// Its connections end with it.
struct SignalLog {
    std::vector<std::string> events;
    QObject context;
    void attach(Tessary::Model& model)
    {
        QObject::connect(&model, &Tessary::Model::ModelChanged, &context, [this] { events.push_back("changed"); });
        QObject::connect(&model, &Tessary::Model::ModelEdited, &context, [this] { events.push_back("edited"); });
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
};

using Events = std::vector<std::string>;
