#include <benchmark/benchmark.h>

#include <memory>

#include "game/app/Container.h"

namespace {

struct A {};
struct B {};
struct C {};
struct Client {
    game::Inject<A> a;
    game::Inject<B> b;
    game::Inject<C> c;
    static void DeclareInjections(game::InjectList<Client>& f) { f(&Client::a)(&Client::b)(&Client::c); }
};

// A three-level chain with one service at each level, as app, scene and object containers hold them.
struct Chain {
    game::Container app;
    game::Container scene{&app};
    game::Container object{&scene};
    A a;
    B b;
    C c;
    Chain() {
        app.Bind<A>(a);
        scene.Bind<B>(b);
        object.Bind<C>(c);
    }
};

void BM_LookupTwoHopsUp(benchmark::State& state) {
    Chain chain;
    for (auto _ : state) benchmark::DoNotOptimize(&chain.object.Component<A>());
}
BENCHMARK(BM_LookupTwoHopsUp);

// Field discovery is cached after the first object of a class, so this is three lookups and stores.
void BM_InjectThreeFieldsAcrossTheChain(benchmark::State& state) {
    Chain chain;
    Client client;
    for (auto _ : state) {
        chain.object.Inject(client);
        benchmark::DoNotOptimize(client.a.Get());
    }
}
BENCHMARK(BM_InjectThreeFieldsAcrossTheChain);

}  // namespace
BENCHMARK_MAIN();
