// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every browser test file with node's own test runner and ends with a
// count line for each engine ("chromium: N passed, N failed, N skipped", then
// firefox and webkit), then the total: "browser: N passed, N failed, N skipped".
// A test counts under the engine that a suite around it is named after, a
// test of no such suite under chromium, where the other files run.
// Arguments, if any, are test name patterns.
import { readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { run } from 'node:test';
import { fileURLToPath } from 'node:url';
import { format } from 'node:util';

const here = dirname(fileURLToPath(import.meta.url));
const engines = ['chromium', 'firefox', 'webkit'];
// QUINTORA_WEB_ENGINES names the engines to run: the tests of Chromium alone
// are left out where it is not among them; the files of every engine are
// engines.test.mjs and engines-*.test.mjs.
const chosen = process.env.QUINTORA_WEB_ENGINES?.split(/[\s,]+/).filter(Boolean) ?? engines;
const files = readdirSync(here).filter((f) => f.endsWith('.test.mjs'))
    .filter((f) => chosen.includes('chromium') || /^engines(-[\w-]+)?\.test\.mjs$/.test(f)).sort().map((f) => join(here, f));
const counts = Object.fromEntries([...engines, 'browser'].map((name) => [name, { passed: 0, failed: 0, skipped: 0 }]));

// The names of the suites each file's tests now stand in: a file reports a
// test's start, then its subtests, in the order they were declared.
const ancestry = new Map();
function engineOf({ file, nesting, name }) {
    const names = [...(ancestry.get(file) ?? []).slice(0, nesting), name];
    return names.findLast((n) => engines.includes(n)) ?? 'chromium';
}
function count(data, outcome) {
    counts[engineOf(data)][outcome]++;
    counts.browser[outcome]++;
}

const stream = run({ files, concurrency: true, testNamePatterns: process.argv.length > 2 ? process.argv.slice(2) : undefined });
stream.on('test:start', ({ file, nesting, name }) => {
    if (!ancestry.has(file)) ancestry.set(file, []);
    const names = ancestry.get(file);
    names.length = nesting;
    names.push(name);
});
stream.on('test:pass', (data) => {
    if (data.details.type === 'suite') return;
    count(data, data.skip !== undefined || data.todo !== undefined ? 'skipped' : 'passed');
});
stream.on('test:fail', (data) => {
    if (data.details.type !== 'suite' || data.details.error?.failureType === 'hookFailed') count(data, 'failed');
});
// Each test's outcome on a line of its own, indented as it is nested, a
// skip with its reason, a failure's error under it; what a test file printed
// as it came.
async function* lines(source) {
    for await (const { type, data } of source) {
        const indent = '  '.repeat(data?.nesting ?? 0);
        const took = `(${Math.round(data?.details?.duration_ms ?? 0)} ms)`;
        if (type === 'test:pass') {
            const reason = data.skip ?? data.todo;
            const skipped = reason === undefined ? '' : typeof reason === 'string' ? ` # skipped: ${reason}` : ' # skipped';
            yield `${indent}✔ ${data.name}${skipped} ${took}\n`;
        } else if (type === 'test:fail') {
            const error = data.details.error;
            const account = format('%O', error?.cause ?? error).split('\n').map((line) => `${indent}    ${line}`).join('\n');
            yield `${indent}✖ ${data.name} ${took}\n${account}\n`;
        } else if (type === 'test:stdout' || type === 'test:stderr') {
            yield data.message;
        }
    }
}
const line = (name) => `${name}: ${counts[name].passed} passed, ${counts[name].failed} failed, ${counts[name].skipped} skipped\n`;
const report = stream.compose(lines);
report.pipe(process.stdout, { end: false });
report.on('end', () => {
    for (const name of [...engines, 'browser']) process.stdout.write(line(name));
    process.exitCode = counts.browser.failed || !counts.browser.passed ? 1 : 0;
});
