-- Demonstration database of the exam station (PostgreSQL): the depot's drivers and an empty
-- results table, with the same table and column names as the SQLite form (mash.sql).
-- Load it as the role that is to own the tables, into an empty database (see README.md):
--     psql "postgresql://exam@/depot?host=/var/run/postgresql" -f data/demo/mash-postgres.sql
-- The file is UTF-8 whatever the terminal's encoding.
SET client_encoding = 'UTF8';
BEGIN;

CREATE TABLE "Работники цеха эксплуатации" (
    "Таб №" integer PRIMARY KEY,
    "Фамилия" text NOT NULL,
    "Имя Отчество" text NOT NULL
);

-- Personnel numbers below 5000 are not offered as examinees.
INSERT INTO "Работники цеха эксплуатации" ("Таб №", "Фамилия", "Имя Отчество") VALUES
    (1207, 'Зарубин', 'Антон Савельевич'),
    (3318, 'Ковригин', 'Пётр Ильич'),
    (4999, 'Лапшин', 'Родион Матвеевич'),
    (5000, 'Белозёров', 'Игнат Фомич'),
    (5012, 'Огурцов', 'Семён Захарович'),
    (5127, 'Ёлкин', 'Тимофей Аркадьевич'),
    (5203, 'Рябинин', 'Глеб Олегович'),
    (5340, 'Шестаков', 'Ефим Данилович'),
    (5418, 'Уварцев', 'Леонид Григорьевич'),
    (5562, 'Дроздецкий', 'Артём Валерьевич'),
    (5609, 'Корнюшин', 'Станислав Юрьевич'),
    (5771, 'Агафонцев', 'Макар Степанович'),
    (5835, 'Вешняков', 'Филипп Романович'),
    (6024, 'Тулупов', 'Егор Никитич'),
    (6190, 'Медовиков', 'Ярослав Петрович');

-- The station appends one row per wrong answer of a ticket run (one row without "Вопрос"
-- when there were none).
CREATE TABLE "Результаты тестирования" (
    "Код" integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    "Таб N" integer,
    "Дата" date,
    "Билет" integer,
    "Сдал" boolean,
    "Тип" integer,
    "Вопрос" text
);

COMMIT;
