postura_add_benchmark(bench_database SOURCES data/bench_database.cpp common/YearFile.cpp LIBS postura_data Qt5::Sql)
