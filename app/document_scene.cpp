#include "app/document_scene.h"

#include "app/capture_output.h"
#include "worldjson/sorvex.h"

namespace {

// The view shows this many of the reader's lines, then how many more there were.
const size_t k_shownMessages = 20;

// The ground body every scene has for the mouse joint: a static body
// without fixtures. A saved scene's document holds one; a document from
// elsewhere may not, and then one is made.
b2Body* GroundBody(b2World* world)
{
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_staticBody && body->GetFixtureList() == nullptr)
            return body;
    b2BodyDef groundDef;
    return world->CreateBody(&groundDef);
}

// Swaps the world the Test constructor made for the one read, with the same
// listeners and debug draw.
void AdoptWorld(Test* scene, b2World* world)
{
    world->SetDestructionListener(&scene->m_destructionListener);
    world->SetContactListener(scene);
    compat::SetDebugDraw(world, &scene->m_debugDraw);
    compat::DestroyWorld(scene->m_world);
    scene->m_world = world;
    scene->m_groundBody = GroundBody(world);
}

} // namespace

DocumentScene::DocumentScene(const std::string& path)
{
    Sorvex sorvex(false);
    b2World* world = nullptr;
    std::string printed = CollectStandardOutput([&] { world = sorvex.readFromFile(path.c_str()); });
    m_read = world != nullptr && sorvex.getReadProblems().empty();
    if (world)
        AdoptWorld(this, world);
    if (!m_read) {
        m_messages = Lines(printed);
        if (m_messages.size() > k_shownMessages) {
            size_t more = m_messages.size() - k_shownMessages;
            m_messages.resize(k_shownMessages);
            m_messages.push_back("and " + std::to_string(more) + " more lines");
        }
        if (m_messages.empty())
            m_messages.push_back(world ? "The document was read with objects skipped."
                                       : "The document could not be read.");
    }
}

void DocumentScene::Step(Settings* settings)
{
    Test::Step(settings);
    for (const std::string& line : m_messages) {
        m_debugDraw.DrawString(5, m_textLine, "%s", line.c_str());
        m_textLine += 15;
    }
}
